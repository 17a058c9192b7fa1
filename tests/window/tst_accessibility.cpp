// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology and a Bulgarian user meet beyond the window's own texts: the
// accessible tree of the form, and the toolkit's texts in Bulgarian.

#include "platform.h"
#include "reportbox.h"
#include "shownform.h"
#include "startup.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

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

    QVERIFY2(loadToolkitTranslations(*QCoreApplication::instance(),
                                     PlatformStart::translationsDirectory()),
             "Qt's Bulgarian translations (qt6-translations-l10n) are not installed");
}

void TestAccessibility::init()
{
    m_form = showForm();
    QVERIFY(m_form);
}

void TestAccessibility::cleanup()
{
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
    QCOMPARE(children, QStringList({u"Справка за океана"_s, u"География - океан, залив"_s,
                                    u"Океан"_s, u"Име на залив"_s, u"Име на залив"_s}));
    QAccessibleInterface *codes =
        QAccessible::queryAccessibleInterface(m_form->findChild<QListWidget *>("List1_1"));
    QCOMPARE(window->indexOfChild(codes), -1);

    QAccessibleInterface *list = byName(QAccessible::List, u"Име на залив"_s);
    QVERIFY(list);
    QCOMPARE(list->childCount(), 33);
    QCOMPARE(list->child(5)->text(QAccessible::Name), u"Бантри"_s);
    for (const QString &ocean : {u"Атлантически"_s, u"Индийски"_s, u"Северен ледовит"_s, u"Тихи"_s})
        QVERIFY2(byName(QAccessible::RadioButton, ocean), qPrintable(ocean));

    QAccessibleInterface *box = byName(QAccessible::EditableText, u"Справка за океана"_s);
    QVERIFY(box);
    QVERIFY(box->state().readOnly);
    QVERIFY(box->textInterface());
    QVERIFY(box->textInterface()->text(0, 20).startsWith(u"Да се реализира"_s));
}

void TestAccessibility::statesFollowTheSelection()
{
    QAccessibleInterface *arctic = byName(QAccessible::RadioButton, u"Северен ледовит"_s);
    QAccessibleInterface *hudson = byName(QAccessible::List, u"Име на залив"_s)->child(31);
    QVERIFY(!arctic->state().checked);
    QVERIFY(!hudson->state().selected);

    QTest::mouseClick(m_form->findChild<QRadioButton *>("Option1_2"), Qt::LeftButton);

    QVERIFY(arctic->state().checked);
    QVERIFY(hudson->state().selected);
    QAccessibleInterface *box = byName(QAccessible::EditableText, u"Справка за океана"_s);
    QCOMPARE(box->textInterface()->text(0, box->textInterface()->characterCount()),
             u"Посочен океан: Северен ледовит\nПринадлежащи заливи: \nАмундсен\n"
             "Байдарацкая губа\nХъдсън\n"_s);
}

void TestAccessibility::aGulfHasTheFocusOnlyWhenTheListHasIt_data()
{
    QTest::addColumn<int>("ocean");
    QTest::addColumn<int>("lastGulf");
    QTest::newRow("Тихи") << 3 << 30;            // Тонкин
    QTest::newRow("Индийски") << 1 << 27;        // Таджуренски
    QTest::newRow("Северен ледовит") << 2 << 31; // Хъдсън
}

void TestAccessibility::aGulfHasTheFocusOnlyWhenTheListHasIt()
{
    QFETCH(int, ocean);
    QFETCH(int, lastGulf);
    auto *button = m_form->findChild<QRadioButton *>(u"Option1_%1"_s.arg(ocean));
    QAccessibleInterface *list = byName(QAccessible::List, u"Име на залив"_s);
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

void TestAccessibility::selectionForScreenReaders()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QAccessibleInterface *list = byName(QAccessible::List, u"Име на залив"_s);
    QAccessibleSelectionInterface *selection = list->selectionInterface();
    QVERIFY(selection);
    QCOMPARE(selection->selectedItemCount(), 0);
    // A screen reader choosing Хъдсън chooses it as a click does.
    QVERIFY(selection->select(list->child(31)));
    QCOMPARE(selection->selectedItems(), QList<QAccessibleInterface *>{list->child(31)});
    QVERIFY(m_form->findChild<QRadioButton *>("Option1_2")->isChecked());
    QVERIFY(!selection->selectAll());
    QCOMPARE(selection->selectedItemCount(), 1);
#else
    QSKIP("Qt offers screen readers a list's selection from 6.5 on");
#endif
}

void TestAccessibility::contextMenuIsBulgarian()
{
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
