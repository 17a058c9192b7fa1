// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology and a Bulgarian user meet beyond the window's own texts: the
// accessible tree of the form, and the toolkit's texts in Bulgarian.

#include "expected.h"
#include "gulflist.h"
#include "reportbox.h"
#include "shownform.h"
#include "startup.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace Qt::StringLiterals;

namespace {

// What a screen reader would be told, as the toolkit tells it: event, object and row.
struct Heard
{
    QAccessible::Event type;
    const QObject *object;
    int child;
};
QList<Heard> heard;

void hear(QAccessibleEvent *event)
{
    heard << Heard{event->type(), event->object(), event->child()};
}

// The focus events heard, as "object:row" (-1 for the control itself).
QStringList focusEvents()
{
    QStringList focus;
    for (const Heard &event : std::as_const(heard)) {
        if (event.type == QAccessible::Focus)
            focus << u"%1:%2"_s.arg(event.object->objectName()).arg(event.child);
    }
    return focus;
}

// The events of one object, as "event:row", focus events left out or not.
enum class Focus
{
    Kept,
    LeftOut
};
QStringList eventsOf(const QObject *object, Focus focus)
{
    QStringList events;
    for (const Heard &event : std::as_const(heard)) {
        if (event.object == object && (focus == Focus::Kept || event.type != QAccessible::Focus))
            events << u"0x%1:%2"_s.arg(int(event.type), 0, 16).arg(event.child);
    }
    return events;
}

enum class Entry
{
    TabFromOceans,
    BacktabFromReport,
    ClickOnRow
};
enum class Exit
{
    TabToReport,
    BacktabToOceans,
    ClickOnOcean
};

} // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Exit)

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reachableControlsAndTheirNames();
    void statesFollowTheSelection();
    void aGulfHasTheFocusOnlyWhenTheListHasIt_data();
    void aGulfHasTheFocusOnlyWhenTheListHasIt();
    void theChosenGulfIsTheFocusAsTheKeyboardEnters_data();
    void theChosenGulfIsTheFocusAsTheKeyboardEnters();
    void noGulfStaysFocusedAsTheKeyboardLeaves_data();
    void noGulfStaysFocusedAsTheKeyboardLeaves();
    void rowEventsAreThoseOfQtsOwnList_data();
    void rowEventsAreThoseOfQtsOwnList();
    void selectionForScreenReaders();
    void contextMenuIsBulgarian();

private:
    QAccessibleInterface *byName(QAccessible::Role role, const QString &name) const;

    std::unique_ptr<MainForm> m_form;
};

void TestAccessibility::initTestCase()
{
    // Where the translations are missing, nothing is installed and Qt's defaults stay.
    QTemporaryDir empty;
    QVERIFY(!loadToolkitTranslations(*QCoreApplication::instance(), empty.path()));
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "Select All"), u"Select All"_s);

    QVERIFY2(loadToolkitTranslations(*QCoreApplication::instance()),
             "Qt's Bulgarian translations (qt6-translations-l10n) are not installed");

    // Nothing switches accessibility on offscreen, as a screen reader does on a desktop: the
    // test does, and hears what the toolkit would tell one.
    QPlatformAccessibility *accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(accessibility);
    accessibility->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void TestAccessibility::init()
{
    m_form = showForm();
    QVERIFY(m_form);
    heard.clear();
    QAccessible::installUpdateHandler(hear);
}

void TestAccessibility::cleanup()
{
    QAccessible::installUpdateHandler(nullptr);
    m_form.reset();
}

QAccessibleInterface *TestAccessibility::byName(QAccessible::Role role, const QString &name) const
{
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(m_form.get())};
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    return nullptr;
}

void TestAccessibility::reachableControlsAndTheirNames()
{
    // Qt's accessible tree itself, as FormAccessible builds it; the desktop test shows it reaches
    // the AT-SPI bus, the web tests Chromium's tree.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), m_form->windowTitle());
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QCOMPARE(window->indexOfChild(child), i);
        children << child->text(QAccessible::Name);
    }
    // The hidden code list is not among them.
    QCOMPARE(children, QStringList({expected::names::report, expected::names::heading,
                                    expected::names::oceans, expected::names::gulfs,
                                    expected::names::gulfs}));
    QAccessibleInterface *codes =
        QAccessible::queryAccessibleInterface(m_form->findChild<QListWidget *>("List1_1"));
    QCOMPARE(window->indexOfChild(codes), -1);

    QAccessibleInterface *list = byName(QAccessible::List, expected::names::gulfs);
    QVERIFY(list);
    QCOMPARE(list->childCount(), expected::gulfs.size());
    for (int row = 0; row < list->childCount(); ++row)
        QCOMPARE(list->child(row)->text(QAccessible::Name), expected::gulfs.at(row));
    for (const QString &ocean : expected::oceans)
        QVERIFY2(byName(QAccessible::RadioButton, ocean), qPrintable(ocean));

    QAccessibleInterface *box = byName(QAccessible::EditableText, expected::names::report);
    QVERIFY(box);
    QVERIFY(box->state().readOnly);
    QVERIFY(box->textInterface());
    QCOMPARE(box->textInterface()->text(0, 20),
             QString(expected::assignment).remove(u'\r').left(20));
}

void TestAccessibility::statesFollowTheSelection()
{
    const int ocean = 2;
    QAccessibleInterface *arctic = byName(QAccessible::RadioButton, expected::oceans.at(ocean));
    QAccessibleInterface *hudson =
        byName(QAccessible::List, expected::names::gulfs)->child(expected::lastGulfRow.at(ocean));
    QVERIFY(!arctic->state().checked);
    QVERIFY(!hudson->state().selected);

    QTest::mouseClick(m_form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(ocean)),
                      Qt::LeftButton);

    QVERIFY(arctic->state().checked);
    QVERIFY(hudson->state().selected);
    QAccessibleInterface *box = byName(QAccessible::EditableText, expected::names::report);
    QCOMPARE(box->textInterface()->text(0, box->textInterface()->characterCount()),
             QString(expected::reports.at(ocean)).remove(u'\r'));
}

void TestAccessibility::aGulfHasTheFocusOnlyWhenTheListHasIt_data()
{
    QTest::addColumn<int>("ocean");
    for (int ocean : {3, 1, 2})
        QTest::newRow(qPrintable(expected::oceans.at(ocean))) << ocean;
}

void TestAccessibility::aGulfHasTheFocusOnlyWhenTheListHasIt()
{
    QFETCH(int, ocean);
    const int lastGulf = expected::lastGulfRow.at(ocean);
    auto *button = m_form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(ocean));
    QAccessibleInterface *list = byName(QAccessible::List, expected::names::gulfs);
    QAccessibleInterface *gulf = list->child(lastGulf);
    QCOMPARE(list->indexOfChild(gulf), lastGulf);
    // An ocean chosen twice: the second time the row is current already.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(gulf->state().selected);
        QVERIFY(QAccessible::queryAccessibleInterface(button)->state().focused);
        QVERIFY2(!gulf->state().focused, "the keyboard is on the ocean button");
        for (int row = 0; row < list->childCount(); ++row)
            QVERIFY(!list->child(row)->state().focused);
    }
    QCOMPARE(list->focusChild(), nullptr);
    // With the keyboard in the list, the chosen gulf is the focused one.
    QTest::keyClick(button, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->findChild<QWidget *>("List1_0"));
    QVERIFY(gulf->state().focused);
    QCOMPARE(list->focusChild(), gulf);
    QVERIFY(!QAccessible::queryAccessibleInterface(button)->state().focused);
}

void TestAccessibility::theChosenGulfIsTheFocusAsTheKeyboardEnters_data()
{
    QTest::addColumn<int>("ocean"); // chosen first; -1 for none
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("row"); // the gulf announced
    // Entered by the keyboard, the ocean's last gulf: the one its choice chose.
    for (int ocean : {1, 3})
        QTest::addRow("Tab after %s", qPrintable(expected::oceans.at(ocean)))
            << ocean << Entry::TabFromOceans << expected::lastGulfRow.at(ocean);
    // With none chosen, the list makes its first gulf current, not chosen.
    QTest::newRow("Tab, none chosen") << -1 << Entry::TabFromOceans << 0;
    QTest::addRow("Shift+Tab after %s", qPrintable(expected::oceans.at(2)))
        << 2 << Entry::BacktabFromReport << expected::lastGulfRow.at(2);
    // The click makes its row current, and that is told once: a gulf of another ocean.
    const int clicked = expected::rowsOf(0).first();
    QTest::addRow("click on %s", qPrintable(expected::gulfs.at(clicked)))
        << 1 << Entry::ClickOnRow << clicked;
}

void TestAccessibility::theChosenGulfIsTheFocusAsTheKeyboardEnters()
{
    QFETCH(int, ocean);
    QFETCH(Entry, entry);
    QFETCH(int, row);
    auto *list = m_form->findChild<QListWidget *>("List1_0");
    auto *report = m_form->findChild<QWidget *>("Text1_0");
    auto *button = m_form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(std::max(ocean, 0)));
    if (ocean >= 0)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(report, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    QCoreApplication::processEvents();
    // Choosing an ocean chose its gulf, but the screen reader stays on the ocean.
    QCOMPARE(focusEvents().filter(u"List1_0:"_s), QStringList());
    if (entry == Entry::BacktabFromReport) {
        QTest::keyClick(button, Qt::Key_Tab);
        QTest::keyClick(list, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    heard.clear();

    switch (entry) {
    case Entry::TabFromOceans:
        QTest::keyClick(button, Qt::Key_Tab);
        break;
    case Entry::BacktabFromReport:
        QCOMPARE(QApplication::focusWidget(), report);
        QTest::keyClick(report, Qt::Key_Tab, Qt::ShiftModifier);
        break;
    case Entry::ClickOnRow:
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        break;
    }
    QCOMPARE(QApplication::focusWidget(), list);
    QCoreApplication::processEvents(); // what was queued behind the focus change
    // The list's own focus first, then its current gulf, once: where the screen reader is.
    QStringList focus = focusEvents();
    focus = focus.mid(focus.lastIndexOf(u"List1_0:-1"_s));
    QCOMPARE(focus, QStringList({u"List1_0:-1"_s, u"List1_0:%1"_s.arg(row)}));
    QAccessibleInterface *gulfs = QAccessible::queryAccessibleInterface(list);
    QVERIFY(gulfs->child(row)->state().focused);
    QCOMPARE(gulfs->focusChild(), gulfs->child(row));
    QCOMPARE(list->currentRow(), row);
}

void TestAccessibility::noGulfStaysFocusedAsTheKeyboardLeaves_data()
{
    QTest::addColumn<Exit>("exit");
    QTest::addColumn<QString>("to");
    QTest::newRow("Tab") << Exit::TabToReport << u"Text1_0"_s;
    QTest::newRow("Shift+Tab") << Exit::BacktabToOceans << u"Option1_1"_s;
    QTest::addRow("click on %s", qPrintable(expected::oceans.at(3)))
        << Exit::ClickOnOcean << u"Option1_3"_s;
}

void TestAccessibility::noGulfStaysFocusedAsTheKeyboardLeaves()
{
    QFETCH(Exit, exit);
    QFETCH(QString, to);
    auto *list = m_form->findChild<QListWidget *>("List1_0");
    auto *indian = m_form->findChild<QRadioButton *>("Option1_1");
    QTest::mouseClick(indian, Qt::LeftButton);
    QTest::keyClick(indian, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QAccessibleInterface *gulfs = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(gulfs->focusChild(), gulfs->child(expected::lastGulfRow.at(1)));
    heard.clear();

    switch (exit) {
    case Exit::TabToReport:
        QTest::keyClick(list, Qt::Key_Tab);
        break;
    case Exit::BacktabToOceans:
        QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
        break;
    case Exit::ClickOnOcean:
        QTest::mouseClick(m_form->findChild<QRadioButton *>("Option1_3"), Qt::LeftButton);
        break;
    }
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // The screen reader's focus is where the keyboard went, and no gulf claims it.
    QVERIFY(!focusEvents().isEmpty());
    QCOMPARE(focusEvents().constLast(), to + u":-1"_s);
    for (const QString &event : focusEvents())
        QVERIFY2(!event.startsWith(u"List1_0:"_s), qPrintable(event));
    QCOMPARE(gulfs->indexOfChild(gulfs->focusChild()), -1);
    for (int row = 0; row < gulfs->childCount(); ++row)
        QVERIFY2(!gulfs->child(row)->state().focused, qPrintable(list->item(row)->text()));
}

void TestAccessibility::rowEventsAreThoseOfQtsOwnList_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("with the keyboard") << true;
    QTest::newRow("without") << false;
}

void TestAccessibility::rowEventsAreThoseOfQtsOwnList()
{
    // GulfList leaves out QListView's part of a change of the current row where the list
    // hasn't the keyboard, on the reading that this part is only the focus event. A later Qt
    // that adds more there shows here: beside Qt's own list, the gulf list must tell screen
    // readers all Qt's list tells them, the focus events alone left out without the keyboard.
    QFETCH(bool, focused);
    QWidget window;
    auto *elsewhere = new QLineEdit(&window);
    auto *own = new QListWidget(&window);
    auto *gulfs = new GulfList(&window);
    auto *layout = new QVBoxLayout(&window);
    for (QWidget *widget : std::initializer_list<QWidget *>{elsewhere, own, gulfs})
        layout->addWidget(widget);
    const QListWidget *catalogue = m_form->findChild<QListWidget *>("List1_0");
    for (int row = 0; row < catalogue->count(); ++row) {
        own->addItem(catalogue->item(row)->text());
        gulfs->addItem(catalogue->item(row)->text());
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The events of each list as its current row changes: the same changes, made alike.
    auto told = [&](QListWidget *list, Focus focus) {
        (focused ? static_cast<QWidget *>(list) : elsewhere)->setFocus();
        QCoreApplication::processEvents();
        heard.clear();
        for (int row : {5, 27, 0, 32})
            list->setCurrentRow(row);
        return eventsOf(list, focus);
    };
    const QStringList qts = told(own, focused ? Focus::Kept : Focus::LeftOut);
    QVERIFY(!gulfs->hasFocus());
    const QStringList ours = told(gulfs, Focus::Kept);
    QCOMPARE(gulfs->hasFocus(), focused);
    QCOMPARE(ours, qts);
    // Each change tells of its row as the focus while the list has the keyboard, only then.
    const QString rowFocus = u"0x%1:"_s.arg(int(QAccessible::Focus), 0, 16);
    QCOMPARE(ours.filter(rowFocus).size(), focused ? 4 : 0);
}

void TestAccessibility::selectionForScreenReaders()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QAccessibleInterface *list = byName(QAccessible::List, expected::names::gulfs);
    QAccessibleSelectionInterface *selection = list->selectionInterface();
    QVERIFY(selection);
    QCOMPARE(selection->selectedItemCount(), 0);
    // A screen reader choosing a gulf chooses it as a click does.
    const int row = expected::lastGulfRow.at(2);
    QVERIFY(selection->select(list->child(row)));
    QCOMPARE(selection->selectedItems(), QList<QAccessibleInterface *>{list->child(row)});
    QVERIFY(m_form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(expected::oceanOf(row)))
                ->isChecked());
    QVERIFY(!selection->selectAll());
    QCOMPARE(selection->selectedItemCount(), 1);
#else
    QSKIP("Qt offers screen readers a list's selection from 6.5 on");
#endif
}

void TestAccessibility::contextMenuIsBulgarian()
{
    // Every item of the box's own menu with the translations the loader loads; the desktop
    // test shows the program loads them and a right click opens it, the web test the texts
    // built into the web build.
    auto *box = m_form->findChild<ReportBox *>("Text1_0");
    std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().remove(u'&');
    }
    QVERIFY(!texts.isEmpty());
    for (const QString &text : texts) {
        QVERIFY2(!text.contains(u"Copy"_s) && !text.contains(u"Select"_s), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(u"\\p{Cyrillic}"_s)), qPrintable(text));
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
