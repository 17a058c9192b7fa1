// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's start as the program brackets it: messages held back while it starts, and
// handed on afterwards to whichever handler was there before.

#include "startup.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList handled;

void outerHandler(QtMsgType /*type*/, const QMessageLogContext & /*context*/, const QString &text)
{
    handled << text;
}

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
        QCOMPARE(handled, QStringList()); // held back, for standard error
        if (released) {
            guard.release();
            qInfo("started");
        }
    }
    qInfo("guard gone");
    const QStringList expected =
        released ? QStringList{u"started"_s, u"guard gone"_s} : QStringList{u"guard gone"_s};
    QCOMPARE(handled, expected);
    QVERIFY(qInstallMessageHandler(before) == &outerHandler);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
