// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <windows.h>

namespace {

// Tells the installer and the uninstaller that the program is running, in any user's session
// (hence Global\), so that they leave its files alone. Windows drops the mutex when the
// process ends; the handle is meant to live as long as the process.
void markRunning()
{
    CreateMutexW(nullptr, FALSE, L"Global\\ocean-gulfs-running");
}

} // namespace

// Windows needs no work ahead of the toolkit: its fonts come from the system.
struct PlatformStart::Work
{
};

PlatformStart::PlatformStart()
{
    markRunning();
}
PlatformStart::~PlatformStart() = default;

void PlatformStart::toolkitReady() {}

void PlatformStart::afterFirstFrame() {}

QString PlatformStart::translationsDirectory()
{
    // The exe stands alone: Qt's Bulgarian texts are built into it.
    return QStringLiteral(":/i18n");
}
