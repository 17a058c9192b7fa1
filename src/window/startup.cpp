// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "config.h"

#include <QCoreApplication>
#include <QGuiApplication>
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

// A message held back, with its own copy of where it came from.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// Qt's own threads may log while the main thread starts the toolkit.
QMutex heldMessagesLock;

QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

// The line that says why the toolkit could not start. Qt's fatal message names no cause a
// user can act on; the messages held back before it say what was missing.
QString startFailureLine(const QString &fatal)
{
    const QList<HeldMessage> &held = heldMessages();
    auto mentions = [&held](QStringView what) {
        return std::find_if(held.crbegin(), held.crend(), [what](const HeldMessage &message) {
            return message.text.contains(what);
        });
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
        .arg(plugin != held.crend() ? plugin->text : fatal.section(u'\n', 0, 0));
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker lock(&heldMessagesLock);
    if (type == QtFatalMsg) {
        // A fatal error of the toolkit's start is a platform that can't be opened.
        const QString line = startFailureLine(text);
        std::fputs(qPrintable(line + u'\n'), stderr);
        std::fflush(stderr);
        StartFailureBox::show(line);
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages() << HeldMessage{
        type, context.file, context.line, context.function, context.category, text};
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

StartupGuard::StartupGuard() : m_previous(qInstallMessageHandler(holdStartupMessage)) {}

StartupGuard::~StartupGuard()
{
    release();
}

void StartupGuard::release()
{
    if (!m_box)
        return;
    m_box.reset();
    qInstallMessageHandler(m_previous);
    QList<HeldMessage> held;
    {
        const QMutexLocker lock(&heldMessagesLock);
        held.swap(heldMessages());
    }
    // Through Qt, to the handler now installed: on Windows, whose programs started from the
    // desktop have no standard error, Qt's own handler has somewhere else to send them.
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogger logger(message.file.constData(), message.line,
                                    message.function.constData(), message.category.constData());
        const QByteArray text = message.text.toUtf8();
        switch (message.type) {
        case QtDebugMsg:
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        case QtCriticalMsg:
        case QtFatalMsg: // never held: it ends the program
            logger.critical("%s", text.constData());
            break;
        }
    }
}

void nameForDesktop()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppId));
}

bool loadToolkitTranslations(QCoreApplication &app, const QString &directory)
{
    auto translator = std::make_unique<QTranslator>();
    QString from = directory;
    if (from.isEmpty())
        from = BuiltInTranslations ? QStringLiteral(":/i18n")
                                   : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_bg"), from))
        return false;
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}
