// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// uninstall.exe in the install folder: runs the NSIS uninstaller beside it (remove.exe) from a
// copy and waits for it, so that it returns, with the uninstaller's exit status, only when the
// program is gone. (Started in place, an NSIS uninstaller hands over to a copy of itself and
// returns at once; started with _?= it can't remove itself.) The uninstaller moves this file
// away, which Windows allows for a running exe.
//
// It runs with the administrator's rights (its manifest asks for them), or as SYSTEM under a
// management agent, whose temporary folder every user can write to. So the copy, and whatever
// NSIS unpacks beside it (its TEMP is set to the same folder), go in a folder made afresh
// under an unguessable name, that only administrators and SYSTEM may change, held open so
// that nobody can move it while it is in use.
#include <windows.h>
#include <bcrypt.h>
#include <sddl.h>

#include <string>

namespace {

// The exit status of a failure of its own, as NSIS's (the README's table).
constexpr DWORD Failed = 2;

// The command line's arguments after the program's name, without any _?= of an older
// installer's, which would name the folder twice.
std::wstring arguments()
{
    const std::wstring line = GetCommandLineW();
    std::size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        at = line.find(L'"', 1);
        at = at == std::wstring::npos ? line.size() : at + 1;
    } else {
        at = line.find(L' ');
        at = at == std::wstring::npos ? line.size() : at;
    }
    std::wstring rest = line.substr(at);
    const std::size_t folder = rest.find(L" _?=");
    if (folder != std::wstring::npos)
        rest.erase(folder);
    return rest;
}

std::wstring randomName()
{
    unsigned char bytes[16];
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes, sizeof bytes,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return {};
    std::wstring name = L"ocean-gulfs-";
    for (const unsigned char byte : bytes) {
        name += L"0123456789abcdef"[byte >> 4];
        name += L"0123456789abcdef"[byte & 15];
    }
    return name;
}

// A new folder in the temporary one that only SYSTEM and administrators can write to (no
// inherited rights), and a handle that keeps it from being renamed or replaced.
// CreateDirectory fails on a name that exists, so nothing planted is reused.
bool makePrivateFolder(std::wstring &folder, HANDLE &held)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    bool made = false;
    for (int attempt = 0; attempt < 8 && !made && !temp.empty(); ++attempt) {
        const std::wstring name = randomName();
        if (name.empty())
            break;
        folder = temp + name;
        made = CreateDirectoryW(folder.c_str(), &attributes);
        if (!made && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    LocalFree(descriptor);
    if (!made)
        return false;
    held = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    if (held == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(held, &information)
        || (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        RemoveDirectoryW(folder.c_str());
        return false;
    }
    return true;
}

// Empties and removes the folder; what is still running (this exe, moved there by the
// uninstaller) goes at the next start.
void removeFolder(const std::wstring &folder, HANDLE held)
{
    CloseHandle(held);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring path = folder + L"\\" + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;   // NSIS removes its own folder, ".", ".."
            if (!DeleteFileW(path.c_str()))
                MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    if (!RemoveDirectoryW(folder.c_str()))
        MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Whatever it loads comes from the system folder, never from the current folder or PATH.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    std::wstring self(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())))
           == self.size())
        self.resize(self.size() * 2);
    self.resize(length);
    const std::wstring installed = self.substr(0, self.rfind(L'\\'));

    std::wstring work;
    HANDLE held = INVALID_HANDLE_VALUE;
    if (!makePrivateFolder(work, held))
        return Failed;
    const std::wstring copy = work + L"\\remove.exe";
    DWORD status = Failed;
    if (CopyFileW((installed + L"\\remove.exe").c_str(), copy.c_str(), TRUE)
        && SetEnvironmentVariableW(L"TEMP", work.c_str())
        && SetEnvironmentVariableW(L"TMP", work.c_str())) {
        std::wstring line = L"\"" + copy + L"\"" + arguments() + L" _?=" + installed;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(copy.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           work.c_str(), &startup, &process)) {
            CloseHandle(process.hThread);
            WaitForSingleObject(process.hProcess, INFINITE);
            GetExitCodeProcess(process.hProcess, &status);
            CloseHandle(process.hProcess);
        }
    }
    removeFolder(work, held);
    return static_cast<int>(status);
}
