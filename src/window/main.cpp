#include "mainform.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    StartupGuard guard;
    QApplication app(argc, argv);
    guard.release();

    loadToolkitTranslations(app);
    MainForm form;
    form.showCentred();
    return app.exec();
}
