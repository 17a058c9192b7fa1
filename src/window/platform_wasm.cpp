// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform.h"

#include <QFont>
#include <QFontDatabase>
#include <QPointer>
#include <emscripten/html5.h>
#include <memory>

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

namespace {

// Work that waits for the browser to draw the frame Qt has just painted.
struct AfterDraw
{
    QPointer<QObject> context;
    std::function<void()> work;
    bool drawn = false;
};

EM_BOOL runAfterDraw(double /*time*/, void *data)
{
    auto *after = static_cast<AfterDraw *>(data);
    if (!after->drawn) {
        // Qt puts the frame on its canvas in this animation frame, after this callback.
        after->drawn = true;
        emscripten_request_animation_frame(runAfterDraw, after);
        return EM_FALSE;
    }
    const std::unique_ptr<AfterDraw> done(after);
    if (done->context)
        done->work();
    return EM_FALSE;
}

} // namespace

void PlatformStart::whenPainted(QObject &context, std::function<void()> work)
{
    // A widget's paint reaches the page only in the browser's next animation frame; work
    // queued behind the paint would run first and hold that frame back.
    auto after = std::make_unique<AfterDraw>(AfterDraw{&context, std::move(work)});
    // runAfterDraw owns it from here and frees it once it has run.
    emscripten_request_animation_frame(runAfterDraw, after.release());
}

QString PlatformStart::translationsDirectory()
{
    // The page loads nothing beside the program: Qt's Bulgarian texts are built into it.
    return QStringLiteral(":/i18n");
}
