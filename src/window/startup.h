// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QCoreApplication;
class QWidget;

// Brackets the toolkit's start: until release(), the toolkit's messages are held back, and
// a fatal one (no display could be opened, or no platform plugin loaded) ends the program
// with one clear line and status 1 instead of an abort.
class StartupGuard
{
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard &) = delete;
    StartupGuard &operator=(const StartupGuard &) = delete;

    // The toolkit is up: print what was held back and hand messages to Qt again.
    void release();

private:
    bool m_active = true;
};

// Loads Qt's own Bulgarian texts (the report box's context menu and the like), so that the
// whole interface is Bulgarian, from `directory` or, when it is empty, Qt's translations
// folder. Returns false, and leaves Qt's defaults, where they are not installed.
bool loadToolkitTranslations(QCoreApplication &app, const QString &directory = {});

// Runs `work` once the window's first frame has been painted: for start-up work that the
// first frame doesn't need, so that the window shows sooner.
void runAfterFirstFrame(QWidget &window, std::function<void()> work);
