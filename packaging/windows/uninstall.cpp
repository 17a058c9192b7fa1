// SPDX-License-Identifier: GPL-3.0-or-later
// uninstall.exe in the install folder: runs the NSIS uninstaller beside it (remove.exe) from a
// temporary copy and waits for it, so that it returns, with the uninstaller's exit status,
// only when the program is gone. (Started in place, an NSIS uninstaller hands over to a copy
// of itself and returns at once; started with _?= it can't remove itself.) The uninstaller
// moves this file away, which Windows allows for a running exe.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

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

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::wstring self(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())))
           == self.size())
        self.resize(self.size() * 2);
    self.resize(length);
    const std::wstring folder = self.substr(0, self.rfind(L'\\'));

    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(static_cast<DWORD>(temp.size()), temp.data()));
    const std::wstring copy =
        temp + L"ocean-gulfs-remove-" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    if (!CopyFileW((folder + L"\\remove.exe").c_str(), copy.c_str(), FALSE))
        return 2;

    // Through the shell, which asks for the administrator's rights the uninstaller needs.
    const std::wstring parameters = arguments() + L" _?=" + folder;
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    run.lpFile = copy.c_str();
    run.lpParameters = parameters.c_str();
    run.nShow = SW_SHOWNORMAL;
    DWORD status = 2;
    if (ShellExecuteExW(&run) && run.hProcess) {
        WaitForSingleObject(run.hProcess, INFINITE);
        GetExitCodeProcess(run.hProcess, &status);
        CloseHandle(run.hProcess);
    }
    DeleteFileW(copy.c_str());
    return static_cast<int>(status);
}
