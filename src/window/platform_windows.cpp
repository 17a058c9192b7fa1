// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include "config.h"

#include <array>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

HHOOK errorBoxHook = nullptr;
int errorBoxHolders = 0;

// Cancels every dialog this thread makes while hooked, as a message box is one: Windows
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

void unhookErrorBox()
{
    if (errorBoxHook) {
        UnhookWindowsHookEx(errorBoxHook);
        errorBoxHook = nullptr;
    }
}

} // namespace

// Windows' fonts come from the system: nothing to start ahead of the toolkit.
struct PlatformStart::Work
{
};

PlatformStart::PlatformStart()
{
    // What Qt loads by name later comes from the system folder or the exe's own, never from
    // the current folder or PATH, where a user could plant a DLL.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    // Tells the installer and the uninstaller, in any user's session, that the program runs,
    // so that they leave its files alone. Windows drops it with the process.
    CreateMutexW(nullptr, FALSE, RunningMutex);
}

PlatformStart::~PlatformStart() = default;
void PlatformStart::toolkitReady() {}
void PlatformStart::afterFirstFrame() {}

// Qt shows its box on the thread that starts it, just before its fatal message.
StartFailureBox::StartFailureBox()
{
    if (errorBoxHolders++ == 0)
        errorBoxHook = SetWindowsHookExW(WH_CBT, refuseDialogs, nullptr, GetCurrentThreadId());
}

StartFailureBox::~StartFailureBox()
{
    if (--errorBoxHolders == 0)
        unhookErrorBox();
}

void StartFailureBox::show(const QString &line)
{
    // The program ends after this box: nothing needs holding back any more.
    unhookErrorBox();
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(line.utf16()), L"ocean-gulfs",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
