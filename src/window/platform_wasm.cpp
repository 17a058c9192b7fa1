// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

// In a browser the program has the page to itself: no fonts of the system to wait for.
struct PlatformStart::Work
{
};

PlatformStart::PlatformStart() = default;
PlatformStart::~PlatformStart() = default;

void PlatformStart::toolkitReady()
{
    // Browsers give a page no Times New Roman; the built-in Liberation Serif has its metrics,
    // so every text fits its control as on the desktop.
    const int font =
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSerif-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(font);
    if (!families.isEmpty())
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), families.first());
}

void PlatformStart::afterFirstFrame() {}

// Standard error reaches the browser's console, and the page tells a pupil when the program
// can't load.
StartFailureBox::StartFailureBox() = default;
StartFailureBox::~StartFailureBox() = default;
void StartFailureBox::show(const QString &) {}
