// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainform.h"
#include "platform.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PlatformStart platform;
    StartupGuard guard;
    QApplication app(argc, argv);
    guard.release();
    platform.toolkitReady();

    nameForDesktop();
    MainForm form(MainForm::ProgramFont::FromForm);
    form.showCentred();
    runAfterFirstFrame(form, [&app, &platform] {
        // Only the toolkit's own menus and dialogs use these.
        loadToolkitTranslations(app);
        platform.afterFirstFrame();
    });
    return app.exec();
}
