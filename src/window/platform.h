// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

// What start-up does differently on each platform, one unit each (platform_linux.cpp,
// platform_windows.cpp, platform_wasm.cpp); what else differs is a constant in config.h.
class PlatformStart
{
public:
    // Begins work the toolkit will need, before the toolkit starts.
    PlatformStart();
    ~PlatformStart();
    PlatformStart(const PlatformStart &) = delete;
    PlatformStart &operator=(const PlatformStart &) = delete;

    // The toolkit is up: waits for what the form needs.
    void toolkitReady();
    // The first frame is out: tidies up after start-up.
    void afterFirstFrame();

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};

// While one lives, the toolkit's own start-failure box (Windows', in English, waiting for a
// click) is held back, so that the program's line is what the user gets.
class StartFailureBox
{
public:
    StartFailureBox();
    ~StartFailureBox();
    StartFailureBox(const StartFailureBox &) = delete;
    StartFailureBox &operator=(const StartFailureBox &) = delete;

    // Shows why the program could not start where standard error reaches no one (a Windows
    // program started from the desktop has no console); elsewhere it does nothing.
    static void show(const QString &line);
};
