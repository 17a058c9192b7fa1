// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real form on the offscreen platform: its contents, its start state, and mouse and
// keyboard use of the ocean buttons and the gulf list.

#include "expected.h"
#include "reportbox.h"
#include "shownform.h"

#include <QButtonGroup>
#include <QCollator>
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
    void gulfsAreInBulgarianOrder();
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
    void anOceansOwnSelectionOfItsGulfIsIgnored();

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

namespace {

// The neighbours of `names` that Bulgarian collation puts the other way round (or the same),
// with the gulf list's row of each.
QStringList outOfOrder(const QCollator &collator, const QStringList &names, const QStringList &list)
{
    QStringList wrong;
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (collator.compare(names.at(i - 1), names.at(i)) >= 0)
            wrong << u"„%1“ (row %2) before „%3“ (row %4)"_s.arg(names.at(i - 1))
                         .arg(list.indexOf(names.at(i - 1)))
                         .arg(names.at(i))
                         .arg(list.indexOf(names.at(i)));
    }
    return wrong;
}

} // namespace

void TestMainForm::gulfsAreInBulgarianOrder()
{
    const QCollator collator(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    // Code-point order would put „Б“ before „а“; without the alphabet nothing is checked.
    if (!(collator.compare(u"а"_s, u"Б"_s) < 0 && collator.compare(u"б"_s, u"я"_s) < 0 &&
          collator.compare(u"я"_s, u"а"_s) > 0))
        QSKIP("QCollator can't collate Bulgarian here");

    QStringList list;
    for (int row = 0; row < gulfList()->count(); ++row)
        list << gulfList()->item(row)->text();
    QStringList wrong = outOfOrder(collator, list, list);
    QVERIFY2(wrong.isEmpty(), qPrintable(u"the gulf list: "_s + wrong.join(u"; "_s)));

    // Each report lists its gulfs in the list's order, so in alphabetical order too.
    for (int k = 0; k < 4; ++k) {
        QTest::mouseClick(oceanButton(k), Qt::LeftButton);
        QStringList lines = reportBox()->text().split(u"\r\n"_s);
        QCOMPARE(lines.takeLast(), QString());
        const QStringList gulfs = lines.mid(2);
        QVERIFY(!gulfs.isEmpty());
        wrong = outOfOrder(collator, gulfs, list);
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(expected::oceans.at(k) + u"'s report: "_s + wrong.join(u"; "_s)));
    }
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
    QVERIFY(m_form->windowTitle().endsWith(expected::title));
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
    // Every row, each with its whole result; the desktop and web tests click one or two, with
    // real pointer events.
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
    // Every ocean with its whole result; the desktop and web tests add real pointer events.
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
    const int last = int(expected::gulfs.size()) - 1;
    QTest::newRow("Down") << 5 << int(Qt::Key_Down) << 6;
    QTest::newRow("Up") << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("Home") << 20 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 0 << int(Qt::Key_End) << last;
}

void TestMainForm::keysInGulfList()
{
    // The selection and report each list key makes, key by key; the desktop and web tests
    // only sample them, with the platform's own key mapping.
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(int, row);
    clickRow(startRow);
    QTest::keyClick(gulfList(), Qt::Key(key));
    VERIFY_SHOWS(expected::codes.at(row).toInt(), row);
}

void TestMainForm::arrowsOnOceanButtons()
{
    // OptionButton's steps with what each writes; real X keys are the desktop test's, the
    // browser's own key handling the web tests'.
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
    auto add = [](const char *key, int from, Qt::Key code, int to) {
        QTest::addRow("%s from %s", key, qPrintable(expected::oceans.at(from)))
            << from << int(code) << to;
    };
    add("Down", 3, Qt::Key_Down, 0);
    add("Right", 3, Qt::Key_Right, 0);
    add("Up", 0, Qt::Key_Up, 3);
    add("Left", 0, Qt::Key_Left, 3);
    add("Right", 1, Qt::Key_Right, 2);
    add("Left", 2, Qt::Key_Left, 1);
}

void TestMainForm::arrowsWrapRound()
{
    // Every direction at either end, where the desktop and web tests take one path each.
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
    // The letters come from the catalogue's names, so that a renamed gulf keeps the cases.
    auto add = [](const QString &what, int chosenRow, const QString &typed, int row) {
        QTest::addRow("%s", qPrintable(what)) << chosenRow << typed << row;
    };
    auto initial = [](int row) { return expected::gulfs.at(row).left(1); };
    const int last = int(expected::gulfs.size()) - 1;
    add(initial(0) + u", none chosen"_s, -1, initial(0), 0);
    add(initial(0).toLower() + u", none chosen"_s, -1, initial(0).toLower(), 0);

    // A letter several gulfs begin with: pressed again and again it steps through them, and
    // round to the first.
    const QString t = initial(27);
    QList<int> ts;
    for (int row = 0; row <= last; ++row) {
        if (expected::gulfs.at(row).startsWith(t))
            ts << row;
    }
    add(t + u", none chosen"_s, -1, t, ts.first());
    add(t.repeated(2) + u" steps on"_s, -1, t.repeated(2), ts.at(1 % ts.size()));
    add(t.repeated(ts.size() + 1) + u" wraps round"_s, -1, t.repeated(ts.size() + 1), ts.first());
    // More letters narrow the search to a gulf past the letter's first.
    for (int length : {2, 3}) {
        const QString typed = expected::gulfs.at(ts.last()).left(length);
        add(typed + u", several letters"_s, -1, typed, expected::firstRowFrom(0, typed));
    }

    // With a gulf chosen the search starts after it, round the end.
    for (int chosen : {5, last, 2}) {
        const QString letter = chosen == last ? initial(0) : initial(chosen);
        add(letter + u" after "_s + expected::gulfs.at(chosen) +
                (chosen == last ? u", round the end"_s : QString()),
            chosen, letter,
            expected::firstRowFrom((chosen + 1) % int(expected::gulfs.size()), letter));
    }
    // A letter no gulf begins with chooses nothing new.
    QString none;
    for (char16_t letter = u'Я'; letter >= u'А' && none.isEmpty(); --letter) {
        if (expected::firstRowFrom(0, QString(QChar(letter))) < 0)
            none = QChar(letter);
    }
    QVERIFY(!none.isEmpty());
    add(none + u" matches nothing"_s, 5, none, 5);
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
    // Letters of the catalogue's names: one that several gulfs begin with, then another.
    const QString first = expected::gulfs.at(27).left(1);
    const QString other = expected::gulfs.at(31).left(1);
    gulfList()->setFocus();
    type(gulfList(), first);
    int row = expected::firstRowFrom(0, first);
    VERIFY_SHOWS(expected::oceanOf(row), row);
    // After the pause a new search begins, from the gulf after the chosen one.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    type(gulfList(), first);
    row = expected::firstRowFrom(row + 1, first);
    VERIFY_SHOWS(expected::oceanOf(row), row);
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    type(gulfList(), other);
    row = expected::firstRowFrom(row + 1, other);
    VERIFY_SHOWS(expected::oceanOf(row), row);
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
    const int first = expected::rowsOf(0).first();
    clickRow(first);
    VERIFY_SHOWS(0, first);
    QTest::mouseClick(oceanButton(0), Qt::LeftButton);
    VERIFY_SHOWS(0, expected::lastGulfRow.at(0));
}

void TestMainForm::ctrlClickClearingTheListChangesNothing()
{
    const int row = 3;
    const int ocean = expected::oceanOf(row);
    clickRow(row);
    VERIFY_SHOWS(ocean, row);
    clickRow(row, Qt::ControlModifier);
    QVERIFY(gulfList()->selectedItems().isEmpty());
    QCOMPARE(reportBox()->text(), expected::reports.at(ocean));
    QCOMPARE(oceanGroup()->checkedId(), ocean);
    QCOMPARE(m_form->variables().SyncState, Guard::SyncIdle);
    // The next choice works as ever.
    clickRow(0);
    VERIFY_SHOWS(expected::oceanOf(0), 0);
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
    QCOMPARE(reportBox()->toPlainText(),
             QString(expected::reports.at(expected::oceanOf(3))).remove(u'\r'));
    QTest::keyClick(gulfList(), Qt::Key_Down);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(reportBox()->text(), expected::reports.at(expected::oceanOf(4)));
}

void TestMainForm::anOceansOwnSelectionOfItsGulfIsIgnored()
{
    // Qt raises the list's selection notification from inside the ocean click, as it selects
    // the ocean's last gulf. Only this form shows that Qt does, and that the gulf handler
    // then returns at once: run on, it would write the report again and drop the ocean click's
    // guard before that click is done. This slot is heard after the form's own.
    QObject listener;
    QList<Guard> heard;
    connect(gulfList(), &QListWidget::itemSelectionChanged, &listener,
            [&] { heard << m_form->variables().SyncState; });
    for (int k = 0; k < 4; ++k) {
        heard.clear();
        QTest::mouseClick(oceanButton(k), Qt::LeftButton);
        QCOMPARE(heard, QList<Guard>{Guard::SyncFromOcean});
        VERIFY_SHOWS(k, expected::lastGulfRow.at(k));
    }
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
