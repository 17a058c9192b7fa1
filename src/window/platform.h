// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class QWidget;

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

    // The toolkit is up: waits for what the form needs. On Windows, holds the toolkit's own
    // start-failure box back until then (see holdBackToolkitErrorBox).
    void toolkitReady();
    // The window is about to be shown for the first time: fits it to what frames it.
    static void frameWindow(QWidget &window);
    // The first frame is out: tidies up after start-up.
    void afterFirstFrame();
    // Where Qt's own Bulgarian texts are; empty for Qt's translations folder.
    static QString translationsDirectory();
    // Whether the program gives its window its 32-pixel icon itself: not on Windows, where
    // every window of the exe has the exe's own icon in each size it holds, nor in a browser,
    // where the page names the icon for the tab and the window has no frame to show it in.
    static bool setsWindowIcon();

    // Shows the line that says why the program could not start where its standard error
    // reaches no one: on Windows, whose programs started from the desktop have no console,
    // in a message box. Elsewhere the line on standard error is enough.
    static void showStartFailure(const QString &line);
    // From here on, the message box that Qt on Windows shows, in English, when no platform
    // plugin starts is held back: the program reports that itself, and a test ends at once
    // with Qt's message instead of waiting for a click. There is no such box elsewhere.
    static void holdBackToolkitErrorBox();

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};
