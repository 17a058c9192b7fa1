// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Qt's own threads may log while the main thread starts the toolkit.
QMutex heldMessagesLock;

QStringList &heldMessages()
{
    static QStringList messages;
    return messages;
}

// The line that says why the toolkit could not start. Qt's fatal message names no cause a
// user can act on; the messages held back before it say what was missing.
QString startFailureLine(const QString &fatal)
{
    const QStringList &held = heldMessages();
    auto mentions = [&held](QStringView what) {
        return std::find_if(held.crbegin(), held.crend(),
                            [what](const QString &message) { return message.contains(what); });
    };
    if (mentions(u"could not connect to display") != held.crend()) {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty())
            return QStringLiteral("ocean-gulfs: не може да се отвори дисплей, DISPLAY не е "
                                  "зададена (cannot open a display: DISPLAY is not set)");
        return QStringLiteral("ocean-gulfs: не може да се отвори дисплеят „%1“ "
                              "(cannot open display \"%1\")")
            .arg(QString::fromLocal8Bit(display));
    }
    // Some other platform failed: a missing or broken platform plugin, most often.
    const auto plugin = mentions(u"platform plugin");
    return QStringLiteral("ocean-gulfs: графичната среда не може да се стартира "
                          "(the toolkit could not start): %1")
        .arg(plugin != held.crend() ? *plugin : fatal.section(u'\n', 0, 0));
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker lock(&heldMessagesLock);
    if (type == QtFatalMsg) {
        // A fatal error of the toolkit's start is a platform that can't be opened.
        std::fputs(qPrintable(startFailureLine(text) + u'\n'), stderr);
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
    const QMutexLocker lock(&heldMessagesLock);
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
