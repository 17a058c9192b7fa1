// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainform.h"

#include <QTest>
#include <memory>

// The form as the program opens it: centred, shown and holding the keyboard; null if it
// never became the active window.
inline std::unique_ptr<MainForm> showForm()
{
    auto form = std::make_unique<MainForm>();
    form->showCentred();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}
