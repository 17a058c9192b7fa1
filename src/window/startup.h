// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QCoreApplication;
class QWidget;

// Brackets the toolkit's start: until release(), the toolkit's messages are held back, and
// a fatal one (no display could be opened, or no platform plugin loaded) ends the program
// with one clear line and status 1 instead of an abort. One at a time.
class StartupGuard
{
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    // The toolkit is up: hands messages back to the handler that was there before (Qt's
    // own, unless the program had set one), what was held back first.
    void release();

private:
    std::optional<StartFailureBox> m_box{std::in_place};
    QtMessageHandler m_previous;
};

// Names the program to the desktop, so that docks and task switchers group its window under
// the menu entry and its icon: the X11 window class that the entry's StartupWMClass names,
// whatever name started the program, and the entry itself (the window's application id on
// Wayland; on X11 from Qt 6.8 on, a window property too). Call before the window is shown.
void nameForDesktop();

// Loads Qt's own Bulgarian texts (the report box's context menu and the like), so that the
// whole interface is Bulgarian, from `directory` or, when it is empty, from where this build
// keeps them. Returns false, and leaves Qt's defaults, where they are not installed.
bool loadToolkitTranslations(QCoreApplication &app, const QString &directory = {});

// Runs `work` once the window's first frame has been painted: for start-up work that the
// first frame doesn't need, so that the window shows sooner.
void runAfterFirstFrame(QWidget &window, std::function<void()> work);
