#include "mainform.h"
#include "startup.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <thread>

int main(int argc, char *argv[])
{
    // Reading fontconfig's configuration is the largest part of the first frame's cost, and
    // the toolkit needs it only when the form is built; read it while the toolkit connects.
    std::thread fonts([] { FcInit(); });

    StartupGuard guard;
    QApplication app(argc, argv);
    guard.release();
    fonts.join();

    MainForm form;
    form.showCentred();
    runAfterFirstFrame(form, [&app] {
        // Only the toolkit's own menus and dialogs use these.
        loadToolkitTranslations(app);
        // Hand back the scratch memory of start-up, fontconfig's above all.
        malloc_trim(0);
    });
    return app.exec();
}
