// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

// What start-up does differently on each platform; one source file per platform implements
// it (platform_linux.cpp, platform_windows.cpp, platform_wasm.cpp), so main() reads the same
// everywhere.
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
    // The window is about to be shown for the first time: fits it to what frames it.
    static void frameWindow(QWidget &window);
    // The first frame is out: tidies up after start-up.
    void afterFirstFrame();
    // Where Qt's own Bulgarian texts are; empty for Qt's translations folder.
    static QString translationsDirectory();

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};
