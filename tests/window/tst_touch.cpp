// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A finger on the real form, through Qt's touch test device: a swipe over the gulf list or
// the report box scrolls it and chooses nothing, a tap on a gulf chooses it. (Left to Qt, a
// touch becomes a mouse drag: a swipe chose gulfs, and selected the report's text.) A touch
// the system cancels midway (a browser taking a pinch for its zoom) chooses nothing either,
// and leaves the area answering the next.
#include "expected.h"
#include "reportbox.h"
#include "shownform.h"

#include <QAbstractScrollArea>
#include <QListWidget>
#include <QPointingDevice>
#include <QRadioButton>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QTouchEvent>

using namespace Qt::StringLiterals;

class TestTouch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void swipeScrollsAndChoosesNothing_data();
    void swipeScrollsAndChoosesNothing();
    void tapChoosesTheGulfUnderTheFinger();
    void cancelledTouchChoosesNothing_data();
    void cancelledTouchChoosesNothing();

private:
    QListWidget *gulfList() const { return m_form->findChild<QListWidget *>("List1_0"); }
    ReportBox *reportBox() const { return m_form->findChild<ReportBox *>("Text1_0"); }
    QAbstractScrollArea *area(const QString &name) const
    {
        return m_form->findChild<QAbstractScrollArea *>(name);
    }
    void swipe(QWidget *viewport, QPoint from, QPoint to, int steps);
    // Waits until the area's kinetic scrolling has come to rest.
    void waitForRest(QAbstractScrollArea *area);

    QPointingDevice *m_finger = QTest::createTouchDevice();
    std::unique_ptr<MainForm> m_form;
};

void TestTouch::init()
{
    m_form = showForm();
    QVERIFY(m_form);
}

void TestTouch::cleanup()
{
    m_form.reset();
}

void TestTouch::swipe(QWidget *viewport, QPoint from, QPoint to, int steps)
{
    QTest::touchEvent(viewport, m_finger).press(0, from, viewport);
    for (int k = 1; k <= steps; ++k) {
        QTest::qWait(10);
        QTest::touchEvent(viewport, m_finger).move(0, from + (to - from) * k / steps, viewport);
    }
    QTest::touchEvent(viewport, m_finger).release(0, to, viewport);
}

void TestTouch::waitForRest(QAbstractScrollArea *area)
{
    QTRY_COMPARE_WITH_TIMEOUT(QScroller::scroller(area->viewport())->state(), QScroller::Inactive,
                              10000);
}

void TestTouch::swipeScrollsAndChoosesNothing_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("ocean");
    QTest::addColumn<bool>("up");
    // The moves a swipe is handed on with: a browser may give a quick one's end alone.
    QTest::addColumn<int>("steps");
    // After an ocean's click, so that there is a report to scroll and a chosen gulf to keep:
    // the first ocean leaves the list at its top, the last at its bottom.
    QTest::newRow("gulf list, upwards") << u"List1_0"_s << 0 << true << 12;
    QTest::newRow("gulf list, downwards") << u"List1_0"_s << 3 << false << 12;
    QTest::newRow("report box, upwards") << u"Text1_0"_s << 0 << true << 12;
    QTest::newRow("gulf list, its end alone") << u"List1_0"_s << 0 << true << 0;
    QTest::newRow("report box, its end alone") << u"Text1_0"_s << 0 << true << 0;
}

void TestTouch::swipeScrollsAndChoosesNothing()
{
    QFETCH(QString, area);
    QFETCH(int, ocean);
    QFETCH(bool, up);
    QFETCH(int, steps);
    auto *button = m_form->findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(ocean));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(reportBox()->text(), expected::reports.at(ocean));
    QAbstractScrollArea *swiped = this->area(area);
    QScrollBar *bar = swiped->verticalScrollBar();
    if (area == u"List1_0"_s)
        bar->setValue(up ? bar->minimum() : bar->maximum());
    const int before = bar->value();
    const int row = gulfList()->currentRow();

    QWidget *viewport = swiped->viewport();
    const QRect inside = viewport->rect().adjusted(10, 10, -10, -10);
    const QPoint low(inside.center().x(), inside.bottom()), high(inside.center().x(), inside.top());
    swipe(viewport, up ? low : high, up ? high : low, steps);
    waitForRest(swiped);

    QCOMPARE(gulfList()->currentRow(), row);
    QCOMPARE(gulfList()->selectedItems().size(), 1);
    QVERIFY(button->isChecked());
    QCOMPARE(reportBox()->text(), expected::reports.at(ocean));
    QVERIFY(!reportBox()->textCursor().hasSelection());
    // A finger moving up moves the content up, as on a phone.
    if (up)
        QVERIFY2(bar->value() > before, qPrintable(QString::number(bar->value())));
    else
        QVERIFY2(bar->value() < before, qPrintable(QString::number(bar->value())));
}

void TestTouch::tapChoosesTheGulfUnderTheFinger()
{
    QListWidget *list = gulfList();
    for (const int row : {1, 4}) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::touchEvent(list->viewport(), m_finger).press(0, at, list->viewport());
        QTest::touchEvent(list->viewport(), m_finger).release(0, at, list->viewport());
        QTRY_COMPARE(list->currentRow(), row);
        const int ocean = expected::oceanOf(row);
        QVERIFY(m_form->findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(ocean))
                    ->isChecked());
        QCOMPARE(reportBox()->text(), expected::reports.at(ocean));
    }
}

void TestTouch::cancelledTouchChoosesNothing_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("fingers");
    QTest::addColumn<bool>("cancelled");
    // Two fingers: the first held still, the second spread away from it, as in a pinch.
    QTest::newRow("gulf list, a swipe cancelled") << u"List1_0"_s << 1 << true;
    QTest::newRow("gulf list, two fingers cancelled") << u"List1_0"_s << 2 << true;
    QTest::newRow("gulf list, two fingers lifted") << u"List1_0"_s << 2 << false;
    QTest::newRow("report box, a swipe cancelled") << u"Text1_0"_s << 1 << true;
    QTest::newRow("report box, two fingers cancelled") << u"Text1_0"_s << 2 << true;
    QTest::newRow("report box, two fingers lifted") << u"Text1_0"_s << 2 << false;
}

void TestTouch::cancelledTouchChoosesNothing()
{
    QFETCH(QString, area);
    QFETCH(int, fingers);
    QFETCH(bool, cancelled);
    auto *button = m_form->findChild<QRadioButton *>(u"Option1_0"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QListWidget *list = gulfList();
    const int row = list->currentRow();
    QAbstractScrollArea *touched = this->area(area);
    QWidget *viewport = touched->viewport();
    QScrollBar *bar = touched->verticalScrollBar();
    bar->setValue(bar->minimum());

    const QRect inside = viewport->rect().adjusted(10, 10, -10, -10);
    const QPoint low(inside.center().x(), inside.bottom());
    const QPoint high = inside.center();
    QTest::touchEvent(viewport, m_finger).press(0, low, viewport);
    if (fingers == 2)
        QTest::touchEvent(viewport, m_finger).stationary(0).press(1, low, viewport);
    // Halfway up the area, and then the system takes the touch, or the fingers go.
    QPoint to = low;
    for (int k = 1; k <= 6; ++k) {
        QTest::qWait(10);
        to = low + (high - low) * k / 6;
        if (fingers == 2)
            QTest::touchEvent(viewport, m_finger).stationary(0).move(1, to, viewport);
        else
            QTest::touchEvent(viewport, m_finger).move(0, to, viewport);
    }
    if (!cancelled) {
        QTest::touchEvent(viewport, m_finger).stationary(0).release(1, to, viewport);
        QTest::touchEvent(viewport, m_finger).release(0, low, viewport);
    }
    if (cancelled) {
        QTouchEvent cancel(QEvent::TouchCancel, m_finger);
        QCoreApplication::sendEvent(viewport, &cancel);
    }
    waitForRest(touched);

    QCOMPARE(list->currentRow(), row);
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(button->isChecked());
    QCOMPARE(reportBox()->text(), expected::reports.at(0));
    QVERIFY(!reportBox()->textCursor().hasSelection());
    // The next touch, a finger of its own (as a system numbers it), is a tap of its own on
    // whichever box: on a gulf, it chooses it.
    bar = list->verticalScrollBar();
    bar->setValue(bar->minimum());
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::touchEvent(list->viewport(), m_finger).press(2, at, list->viewport());
    QTest::touchEvent(list->viewport(), m_finger).release(2, at, list->viewport());
    QTRY_COMPARE(list->currentRow(), 1);
    QCOMPARE(reportBox()->text(), expected::reports.at(expected::oceanOf(1)));
}

QTEST_MAIN(TestTouch)
#include "tst_touch.moc"
