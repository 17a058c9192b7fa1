#include "startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QStringList &heldMessages()
{
    static QStringList messages;
    return messages;
}

QString noDisplayLine()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("ocean-gulfs: не може да се отвори дисплей, DISPLAY не е зададена "
                              "(cannot open a display: DISPLAY is not set)");
    const QString name = QString::fromLocal8Bit(display);
    return QStringLiteral("ocean-gulfs: не може да се отвори дисплеят „%1“ "
                          "(cannot open display \"%1\")")
        .arg(name);
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The only fatal error of the toolkit's start is a platform that can't be opened.
        std::fputs(qPrintable(noDisplayLine() + u'\n'), stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages() << qFormatLogMessage(type, context, text);
}

// Watches for the window's first paint, then queues the work behind the rest of that frame.
class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(QWidget &window, std::function<void()> work)
        : QObject(&window), m_work(std::move(work))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_work();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void runAfterFirstFrame(QWidget &window, std::function<void()> work)
{
    new FirstFrameWatch(window, std::move(work)); // owned by the window
}

StartupGuard::StartupGuard()
{
    qInstallMessageHandler(holdStartupMessage);
}

StartupGuard::~StartupGuard()
{
    release();
}

void StartupGuard::release()
{
    if (!m_active)
        return;
    m_active = false;
    qInstallMessageHandler(nullptr);
    for (const QString &message : std::as_const(heldMessages()))
        std::fputs(qPrintable(message + u'\n'), stderr);
    heldMessages().clear();
}

bool loadToolkitTranslations(QCoreApplication &app, const QString &directory)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_bg"),
                          directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                              : directory))
        return false;
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}
