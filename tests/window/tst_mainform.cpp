// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real form on the offscreen platform: its contents, its start state, and mouse and
// keyboard use of the ocean buttons and the gulf list.

#include "expected.h"
#include "reportbox.h"
#include "shownform.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using selection::Guard;
using namespace Qt::StringLiterals;

class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void catalogueIsInTheLists();
    void captionsAndHeadings();
    void startState();
    void codeListStaysOutOfReach();

    void mouseOnGulf_data();
    void mouseOnGulf();
    void mouseOnOcean_data();
    void mouseOnOcean();
    void keysInGulfList_data();
    void keysInGulfList();
    void arrowsOnOceanButtons();
    void arrowsWrapRound_data();
    void arrowsWrapRound();
    void typeAhead_data();
    void typeAhead();
    void typeAheadAfterAPause();
    void buildingAFormLeavesTheProgramFont();
    void sameOceanAgainMovesToItsLastGulf();
    void ctrlClickClearingTheListChangesNothing();
    void eachClickShowsItsReportOnce();

private:
    QListWidget *gulfList() const { return m_form->findChild<QListWidget *>("List1_0"); }
    QListWidget *codeList() const { return m_form->findChild<QListWidget *>("List1_1"); }
    ReportBox *reportBox() const { return m_form->findChild<ReportBox *>("Text1_0"); }
    QButtonGroup *oceanGroup() const { return m_form->findChild<QButtonGroup *>("Option1"); }
    QRadioButton *oceanButton(int k) const
    {
        return m_form->findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(k));
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {});
    void verifyShows(int ocean, int selectedRow);

    std::unique_ptr<MainForm> m_form;
    QFont m_programFont;
};

void TestMainForm::initTestCase()
{
    m_programFont = QApplication::font();
}

void TestMainForm::init()
{
    m_form = showForm();
    QVERIFY(m_form);
}

void TestMainForm::cleanup()
{
    m_form.reset();
}

void TestMainForm::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    QListWidget *list = gulfList();
    list->scrollToItem(list->item(row));
    const QRect rect = list->visualItemRect(list->item(row));
    QVERIFY(list->viewport()->rect().contains(rect.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// The form shows the report of `ocean`, its button alone checked, `selectedRow` selected.
void TestMainForm::verifyShows(int ocean, int selectedRow)
{
    QCOMPARE(reportBox()->text(), expected::reports.at(ocean));
    QCOMPARE(oceanGroup()->checkedId(), ocean);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(oceanButton(k)->isChecked(), k == ocean);
    const QList<QListWidgetItem *> selected = gulfList()->selectedItems();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(gulfList()->row(selected.first()), selectedRow);
    QCOMPARE(m_form->variables().GulfRow, expected::lastGulfRow.at(ocean));
    QCOMPARE(m_form->variables().SyncState, Guard::SyncIdle);
}

#define VERIFY_SHOWS(ocean, row)                                                                   \
    do {                                                                                           \
        verifyShows(ocean, row);                                                                   \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

void TestMainForm::catalogueIsInTheLists()
{
    QListWidget *gulfs = gulfList();
    QListWidget *codes = codeList();
    QCOMPARE(gulfs->count(), expected::gulfs.size());
    QCOMPARE(codes->count(), expected::codes.size());
    for (int row = 0; row < gulfs->count(); ++row) {
        QCOMPARE(gulfs->item(row)->text(), expected::gulfs.at(row));
        QCOMPARE(codes->item(row)->text(), expected::codes.at(row));
    }
    // Sorting either list would break the pairing of their rows.
    QVERIFY(!gulfs->isSortingEnabled());
    QVERIFY(!codes->isSortingEnabled());
    QCOMPARE(gulfs->selectionMode(), QAbstractItemView::SingleSelection);
}

void TestMainForm::captionsAndHeadings()
{
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(oceanButton(k)->text(), expected::oceans.at(k));
        QCOMPARE(oceanGroup()->id(oceanButton(k)), k);
    }
    QVERIFY(oceanGroup()->exclusive());
    QCOMPARE(m_form->findChild<QGroupBox *>("Frame1")->title(), expected::names::oceans);
    QCOMPARE(m_form->findChild<QLabel *>("Label1_0")->text(), expected::names::heading);
    QCOMPARE(m_form->findChild<QLabel *>("Label1_1")->text(), expected::names::gulfs);
    QVERIFY(m_form->windowTitle().endsWith(u"География - океани, големи заливи"_s));
}

void TestMainForm::startState()
{
    QCOMPARE(reportBox()->text(), expected::assignment);
    QCOMPARE(reportBox()->text().count(u"\r\n"_s), 14);
    QCOMPARE(oceanGroup()->checkedId(), -1);
    QVERIFY(gulfList()->selectedItems().isEmpty());
    QCOMPARE(m_form->variables().SyncState, Guard::SyncIdle);
    QVERIFY(reportBox()->isReadOnly());
}

void TestMainForm::codeListStaysOutOfReach()
{
    QVERIFY(!codeList()->isVisible());
    QCOMPARE(codeList()->focusPolicy(), Qt::NoFocus);
    clickRow(12);
    QVERIFY(!codeList()->isVisible());
    QVERIFY(codeList()->selectedItems().isEmpty());
}

void TestMainForm::mouseOnGulf_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < expected::gulfs.size(); ++row)
        QTest::newRow(qPrintable(expected::gulfs.at(row))) << row;
}

void TestMainForm::mouseOnGulf()
{
    QFETCH(int, row);
    clickRow(row);
    VERIFY_SHOWS(expected::codes.at(row).toInt(), row);
}

void TestMainForm::mouseOnOcean_data()
{
    QTest::addColumn<int>("ocean");
    for (int k = 0; k < 4; ++k)
        QTest::newRow(qPrintable(expected::oceans.at(k))) << k;
}

void TestMainForm::mouseOnOcean()
{
    QFETCH(int, ocean);
    // Near the bar's right end, well past the shortest caption.
    QRadioButton *button = oceanButton(ocean);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() - 3, button->height() / 2));
    const int last = expected::lastGulfRow.at(ocean);
    VERIFY_SHOWS(ocean, last);
    // The selected gulf is scrolled into view.
    QListWidget *list = gulfList();
    QVERIFY(list->viewport()->rect().intersects(list->visualItemRect(list->item(last))));
}

void TestMainForm::keysInGulfList_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("Down") << 5 << int(Qt::Key_Down) << 6;
    QTest::newRow("Up") << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("Home") << 20 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 0 << int(Qt::Key_End) << 32;
}

void TestMainForm::keysInGulfList()
{
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(int, row);
    clickRow(startRow);
    QTest::keyClick(gulfList(), Qt::Key(key));
    VERIFY_SHOWS(expected::codes.at(row).toInt(), row);
}

void TestMainForm::arrowsOnOceanButtons()
{
    QTest::mouseClick(oceanButton(0), Qt::LeftButton);
    QVERIFY(oceanButton(0)->hasFocus());
    QTest::keyClick(oceanButton(0), Qt::Key_Down);
    VERIFY_SHOWS(1, expected::lastGulfRow.at(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    VERIFY_SHOWS(2, expected::lastGulfRow.at(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    VERIFY_SHOWS(1, expected::lastGulfRow.at(1));
}

void TestMainForm::arrowsWrapRound_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Down from Тихи") << 3 << int(Qt::Key_Down) << 0;
    QTest::newRow("Right from Тихи") << 3 << int(Qt::Key_Right) << 0;
    QTest::newRow("Up from Атлантически") << 0 << int(Qt::Key_Up) << 3;
    QTest::newRow("Left from Атлантически") << 0 << int(Qt::Key_Left) << 3;
    QTest::newRow("Right from Индийски") << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("Left from Северен ледовит") << 2 << int(Qt::Key_Left) << 1;
}

void TestMainForm::arrowsWrapRound()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QTest::mouseClick(oceanButton(from), Qt::LeftButton);
    QTest::keyClick(oceanButton(from), Qt::Key(key));
    VERIFY_SHOWS(to, expected::lastGulfRow.at(to));
    QCOMPARE(QApplication::focusWidget(), oceanButton(to));
}

// Types letters as a keyboard layout does, Cyrillic ones too (QTest::keyClicks takes only
// Latin-1), each key pressed and released at once.
static void type(QWidget *widget, const QString &letters)
{
    for (const QChar letter : letters) {
        const auto key = Qt::Key(letter.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(letter), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(letter), Qt::NoModifier);
    }
}

void TestMainForm::typeAhead_data()
{
    QTest::addColumn<int>("chosenRow"); // -1: nothing chosen yet
    QTest::addColumn<QString>("typed"); // fast, as one search
    QTest::addColumn<int>("row");
    QTest::newRow("А, none chosen") << -1 << u"А"_s << 0; // Аденски
    QTest::newRow("а, none chosen") << -1 << u"а"_s << 0;
    QTest::newRow("Т, none chosen") << -1 << u"Т"_s << 27; // Таджуренски
    QTest::newRow("ТТ steps on") << -1 << u"ТТ"_s << 28;   // Тайландски
    QTest::newRow("ТТТТТ wraps round the Т") << -1 << u"ТТТТТ"_s << 27;
    QTest::newRow("То, several letters") << -1 << u"То"_s << 29; // Токийски
    QTest::newRow("Тон") << -1 << u"Тон"_s << 30;                // Тонкин
    QTest::newRow("Б after Бантри") << 5 << u"Б"_s << 6;         // Бенгалски
    QTest::newRow("А after Чесапийк wraps") << 32 << u"А"_s << 0;
    QTest::newRow("А after Аляски") << 2 << u"А"_s << 3; // Амундсен
    QTest::newRow("Я matches nothing") << 5 << u"Я"_s << 5;
}

void TestMainForm::typeAhead()
{
    QFETCH(int, chosenRow);
    QFETCH(QString, typed);
    QFETCH(int, row);
    if (chosenRow >= 0)
        clickRow(chosenRow);
    // Into the list by Tab, as a keyboard user comes: Qt makes the first row current.
    reportBox()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), gulfList());
    type(gulfList(), typed);
    VERIFY_SHOWS(expected::codes.at(row).toInt(), row);
    // And it is in view.
    QVERIFY(gulfList()->viewport()->rect().intersects(
        gulfList()->visualItemRect(gulfList()->item(row))));
}

void TestMainForm::typeAheadAfterAPause()
{
    gulfList()->setFocus();
    type(gulfList(), u"Т"_s);
    VERIFY_SHOWS(1, 27);
    // After the pause a new search begins, from the gulf after the chosen one.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    type(gulfList(), u"Т"_s);
    VERIFY_SHOWS(3, 28);
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    type(gulfList(), u"Х"_s);
    VERIFY_SHOWS(2, 31);
}

void TestMainForm::buildingAFormLeavesTheProgramFont()
{
    // The program sets its font once, at start; a form built later (as every test builds
    // one) changes nothing global.
    {
        MainForm another;
        QCOMPARE(QApplication::font(), m_programFont);
        QCOMPARE(another.font().family(), u"Times New Roman"_s);
    }
    // The program's own form, built once at start, makes its font the program's.
    MainForm program(MainForm::ProgramFont::FromForm);
    QCOMPARE(QApplication::font(), program.font());
    QApplication::setFont(m_programFont);
}

void TestMainForm::sameOceanAgainMovesToItsLastGulf()
{
    clickRow(5); // Бантри
    VERIFY_SHOWS(0, 5);
    QTest::mouseClick(oceanButton(0), Qt::LeftButton);
    VERIFY_SHOWS(0, 32);
}

void TestMainForm::ctrlClickClearingTheListChangesNothing()
{
    clickRow(3);
    VERIFY_SHOWS(2, 3);
    clickRow(3, Qt::ControlModifier);
    QVERIFY(gulfList()->selectedItems().isEmpty());
    QCOMPARE(reportBox()->text(), expected::reports.at(2));
    QCOMPARE(oceanGroup()->checkedId(), 2);
    QCOMPARE(m_form->variables().SyncState, Guard::SyncIdle);
    // The next choice works as ever.
    clickRow(0);
    VERIFY_SHOWS(1, 0);
}

void TestMainForm::eachClickShowsItsReportOnce()
{
    // The box is built up line by line, but shown (and announced) once per click.
    QSignalSpy shown(reportBox(), &QPlainTextEdit::textChanged);
    QTest::mouseClick(oceanButton(0), Qt::LeftButton);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(reportBox()->toPlainText(), QString(expected::reports.at(0)).remove(u'\r'));
    clickRow(3);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(reportBox()->toPlainText(), QString(expected::reports.at(2)).remove(u'\r'));
    QTest::keyClick(gulfList(), Qt::Key_Down);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(reportBox()->text(), expected::reports.at(2));
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
