// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's start as the program brackets it: messages held back while it starts, and
// handed on afterwards, those held first, to whichever handler was there before (on Windows,
// where a program from the desktop has no standard error, Qt's own sends them elsewhere).

#include "startup.h"

#include <QLoggingCategory>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList handled;

void outerHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    handled << u"%1 %2: %3"_s.arg(int(type)).arg(QLatin1StringView(context.category), text);
}

Q_LOGGING_CATEGORY(toolkit, "qt.qpa.test")

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void messagesGoBackToTheHandlerBefore_data();
    void messagesGoBackToTheHandlerBefore();
};

void TestStartup::messagesGoBackToTheHandlerBefore_data()
{
    QTest::addColumn<bool>("released"); // or only destroyed
    QTest::newRow("released") << true;
    QTest::newRow("destroyed") << false;
}

void TestStartup::messagesGoBackToTheHandlerBefore()
{
    QFETCH(bool, released);
    const QtMessageHandler before = qInstallMessageHandler(outerHandler);
    handled.clear();
    {
        StartupGuard guard;
        qInfo("while the toolkit starts");
        qCWarning(toolkit, "a warning of the toolkit's");
        QCOMPARE(handled, QStringList()); // held back
        if (released) {
            guard.release();
            qInfo("started");
        }
    }
    qInfo("guard gone");
    // Each as it was, of its type and category, in order.
    QStringList expected{u"%1 default: while the toolkit starts"_s.arg(int(QtInfoMsg)),
                         u"%1 qt.qpa.test: a warning of the toolkit's"_s.arg(int(QtWarningMsg))};
    if (released)
        expected << u"%1 default: started"_s.arg(int(QtInfoMsg));
    expected << u"%1 default: guard gone"_s.arg(int(QtInfoMsg));
    QCOMPARE(handled, expected);
    QVERIFY(qInstallMessageHandler(before) == &outerHandler);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
