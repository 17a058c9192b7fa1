// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

// Windows needs no work ahead of the toolkit: its fonts come from the system.
struct PlatformStart::Work
{
};

PlatformStart::PlatformStart() = default;
PlatformStart::~PlatformStart() = default;

void PlatformStart::toolkitReady() {}

void PlatformStart::afterFirstFrame() {}

QString PlatformStart::translationsDirectory()
{
    // The exe stands alone: Qt's Bulgarian texts are built into it.
    return QStringLiteral(":/i18n");
}

void PlatformStart::frameWindow(QWidget & /*window*/)
{
    // Windows draws the frame the window's flags ask for.
}
