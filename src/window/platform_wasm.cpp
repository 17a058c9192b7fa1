// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

// In a browser the program has the page to itself: no fonts of the system, no window manager.
struct PlatformStart::Work
{
};

PlatformStart::PlatformStart() = default;
PlatformStart::~PlatformStart() = default;

void PlatformStart::toolkitReady()
{
    // Browsers give a page no Times New Roman; Liberation Serif, built in, has its metrics, so
    // every text fits its control as on the desktop.
    const int font = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSerif-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(font);
    if (!families.isEmpty())
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), families.first());
}

void PlatformStart::frameWindow(QWidget &window)
{
    // The page draws the window's frame and title around the screen Qt is given, which is the
    // window's own size; Qt's own title bar would add a close button that ends the lesson.
    window.setWindowFlag(Qt::FramelessWindowHint);
}

void PlatformStart::afterFirstFrame() {}

QString PlatformStart::translationsDirectory()
{
    // The page loads nothing beside the program: Qt's Bulgarian texts are built into it.
    return QStringLiteral(":/i18n");
}

bool PlatformStart::setsWindowIcon()
{
    // The page gives the browser icon.png for its tab, and the frameless window shows none:
    // reading the PNG again after the first frame would be work for nothing.
    return false;
}

// Standard error reaches the browser's console; the page itself tells a pupil when the
// program can't load.
void PlatformStart::showStartFailure(const QString &) {}

void PlatformStart::holdBackToolkitErrorBox() {}
