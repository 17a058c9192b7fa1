// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a user plants where an administrator's program might run or load it: as an exe or as a
// DLL, it only notes in C:\planted.txt that it ran, and where from.
#include <windows.h>

namespace {

void note(HMODULE module)
{
    wchar_t path[MAX_PATH + 2] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    path[length] = L'\n';
    const HANDLE file = CreateFileW(L"C:\\planted.txt", FILE_APPEND_DATA, FILE_SHARE_READ
                                    | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, path, (length + 1) * sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
}

} // namespace

#ifdef PLANTED_DLL
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        note(module);
    return TRUE;
}
#else
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    note(nullptr);
    return 0;
}
#endif
