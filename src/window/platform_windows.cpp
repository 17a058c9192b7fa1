// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <array>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

HHOOK errorBoxHook = nullptr;

// Cancels every dialog this thread makes while it is hooked; a message box is one. Windows
// destroys a window whose making a CBT hook refuses, and MessageBox returns at once.
LRESULT CALLBACK refuseDialogs(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        std::array<wchar_t, 8> name{};
        if (GetClassNameW(reinterpret_cast<HWND>(wParam), name.data(), int(name.size())) > 0 &&
            std::wstring_view(name.data()) == L"#32770")
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void releaseErrorBox()
{
    if (errorBoxHook) {
        UnhookWindowsHookEx(errorBoxHook);
        errorBoxHook = nullptr;
    }
}

// Tells the installer and the uninstaller that the program is running, in any user's session
// (hence Global\), so that they leave its files alone. Windows drops the mutex when the
// process ends; the handle is meant to live as long as the process.
void markRunning()
{
    CreateMutexW(nullptr, FALSE, L"Global\\ocean-gulfs-running");
}

} // namespace

// Windows needs no work ahead of the toolkit (its fonts come from the system); Qt's error box
// is held back while the toolkit starts.
struct PlatformStart::Work
{
};

PlatformStart::PlatformStart()
{
    markRunning();
    holdBackToolkitErrorBox();
}

PlatformStart::~PlatformStart() = default;

void PlatformStart::toolkitReady()
{
    releaseErrorBox();
}

void PlatformStart::afterFirstFrame() {}

QString PlatformStart::translationsDirectory()
{
    // The exe stands alone: Qt's Bulgarian texts are built into it.
    return QStringLiteral(":/i18n");
}

bool PlatformStart::setsWindowIcon()
{
    // Qt gives its windows the exe's icon resource IDI_ICON1 (16, 32, 48 and 256 pixels), so
    // the title bar and the taskbar each take the size they need.
    return false;
}

void PlatformStart::showStartFailure(const QString &line)
{
    releaseErrorBox();
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(line.utf16()), L"ocean-gulfs",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void PlatformStart::holdBackToolkitErrorBox()
{
    // Qt shows its box on the thread that starts it, just before its fatal message.
    if (!errorBoxHook)
        errorBoxHook = SetWindowsHookExW(WH_CBT, refuseDialogs, nullptr, GetCurrentThreadId());
}

void PlatformStart::frameWindow(QWidget & /*window*/)
{
    // Windows draws the frame the window's flags ask for.
}
