// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report and the two click handlers, driven through a fake of the window's controls.

#include "controls.h"
#include "expected.h"
#include "selection.h"

#include <QTest>

using selection::Guard;

namespace {

// Whether the fake, like some toolkits, raises the other group's click from inside the
// program's own select operations.
enum class Echo
{
    Silent,
    Nested,
};

class FakeForm : public selection::Controls
{
public:
    explicit FakeForm(Echo echo) : m_echo(echo) {}

    // What a user does.
    void userSelectsRow(int row)
    {
        m_selectedRow = row;
        selection::OnGulfClick(*this, vars, 0);
    }
    void userChoosesOcean(int ocean)
    {
        m_checked = ocean;
        selection::OnOceanClick(*this, vars, ocean);
    }
    void userClearsSelection()
    {
        m_selectedRow = -1;
        selection::OnGulfClick(*this, vars, 0);
    }

    int rowCount() const override { return int(expected::gulfs.size()); }
    QString rowText(selection::List list, int row) const override
    {
        return list == selection::List::Gulfs ? expected::gulfs.at(row) : expected::codes.at(row);
    }
    int selectedRow() const override { return m_selectedRow; }
    void selectRow(int row) override
    {
        m_selectedRow = row;
        if (m_echo == Echo::Nested)
            selection::OnGulfClick(*this, vars, 0);
    }
    QString caption(int ocean) const override { return expected::oceans.at(ocean); }
    void selectButton(int ocean) override
    {
        m_checked = ocean;
        // The real form's setChecked raises no click (QButtonGroup::idClicked is the user's
        // alone), so only here does OnOceanClick meet its SyncFromList guard.
        if (m_echo == Echo::Nested)
            selection::OnOceanClick(*this, vars, ocean);
    }
    QString text() const override { return m_text; }
    void setText(const QString &text) override
    {
        // A report starts with a text of its first line alone.
        if (text.count(u"\r\n"_s) == 1)
            ++reportsStarted;
        m_text = text;
    }

    selection::Variables vars;
    int reportsStarted = 0;
    int m_selectedRow = -1;
    int m_checked = -1;
    QString m_text = expected::assignment;

private:
    Echo m_echo;
};

void addEchoRows(const std::function<void(const char *, Echo)> &add)
{
    add("silent", Echo::Silent);
    add("nested", Echo::Nested);
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void gulfClick_data();
    void gulfClick();
    void oceanClick_data();
    void oceanClick();
    void sequences_data();
    void sequences();
    void reportOfArcticIsExact();
    void reportReplacesWhateverWasShown();
    void guardIgnoresTheOtherHandler_data();
    void guardIgnoresTheOtherHandler();
    void clickWithoutSelectedRowChangesNothing_data();
    void clickWithoutSelectedRowChangesNothing();
};

void TestSelection::gulfClick_data()
{
    QTest::addColumn<Echo>("echo");
    QTest::addColumn<int>("row");
    addEchoRows([](const char *mode, Echo echo) {
        for (int row = 0; row < expected::gulfs.size(); ++row)
            QTest::addRow("%s %s", mode, qPrintable(expected::gulfs.at(row))) << echo << row;
    });
}

void TestSelection::gulfClick()
{
    QFETCH(Echo, echo);
    QFETCH(int, row);
    FakeForm form(echo);

    form.userSelectsRow(row);

    const int ocean = expected::codes.at(row).toInt();
    QCOMPARE(form.m_checked, ocean);
    QCOMPARE(form.m_selectedRow, row); // the clicked gulf stays selected
    QCOMPARE(form.m_text, expected::reports.at(ocean));
    QCOMPARE(form.vars.GulfRow, expected::lastGulfRow.at(ocean));
    QCOMPARE(form.vars.OceanNo, double(ocean));
    QCOMPARE(form.vars.SyncState, Guard::SyncIdle);
    QCOMPARE(form.reportsStarted, 1);
}

void TestSelection::oceanClick_data()
{
    QTest::addColumn<Echo>("echo");
    QTest::addColumn<int>("ocean");
    addEchoRows([](const char *mode, Echo echo) {
        for (int ocean = 0; ocean < 4; ++ocean)
            QTest::addRow("%s %s", mode, qPrintable(expected::oceans.at(ocean))) << echo << ocean;
    });
}

void TestSelection::oceanClick()
{
    QFETCH(Echo, echo);
    QFETCH(int, ocean);
    FakeForm form(echo);

    form.userChoosesOcean(ocean);

    QCOMPARE(form.m_checked, ocean);
    QCOMPARE(form.m_selectedRow, expected::lastGulfRow.at(ocean));
    QCOMPARE(form.m_text, expected::reports.at(ocean));
    QCOMPARE(form.vars.GulfRow, expected::lastGulfRow.at(ocean));
    QCOMPARE(form.vars.SyncState, Guard::SyncIdle);
    QCOMPARE(form.reportsStarted, 1);
}

// A user action: a gulf row (>= 0) or an ocean, written as -1 - ocean.
using Steps = QList<int>;
constexpr int oceanStep(int k)
{
    return -1 - k;
}

void TestSelection::sequences_data()
{
    QTest::addColumn<Echo>("echo");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("selectedRow");
    QTest::addColumn<int>("reportOf");
    // Each row is named by what the user chooses, in turn.
    auto add = [](const char *mode, Echo echo, const Steps &steps, int checked, int selectedRow,
                  int reportOf) {
        QStringList names;
        for (int step : steps)
            names << (step >= 0 ? expected::gulfs.at(step) : expected::oceans.at(-1 - step));
        QTest::addRow("%s %s", mode, qPrintable(names.join(u", "_s)))
            << echo << steps << checked << selectedRow << reportOf;
    };
    addEchoRows([&add](const char *mode, Echo echo) {
        const int atlanticFirst = expected::rowsOf(0).first();
        const int indianFirst = expected::rowsOf(1).first();
        const int arcticLast = expected::lastGulfRow.at(2);
        // The same ocean again moves the list from the clicked gulf to the ocean's last.
        add(mode, echo, {atlanticFirst, oceanStep(0)}, 0, expected::lastGulfRow.at(0), 0);
        // A gulf of another ocean moves the button away from the one shown.
        add(mode, echo, {oceanStep(3), arcticLast}, 2, arcticLast, 2);
        add(mode, echo, {atlanticFirst, atlanticFirst}, 0, atlanticFirst, 0);
        add(mode, echo, {oceanStep(3), oceanStep(3)}, 3, expected::lastGulfRow.at(3), 3);
        add(mode, echo, {indianFirst, oceanStep(3), atlanticFirst}, 0, atlanticFirst, 0);
    });
}

void TestSelection::sequences()
{
    QFETCH(Echo, echo);
    QFETCH(Steps, steps);
    QFETCH(int, checked);
    QFETCH(int, selectedRow);
    QFETCH(int, reportOf);
    FakeForm form(echo);

    for (int step : steps) {
        if (step >= 0)
            form.userSelectsRow(step);
        else
            form.userChoosesOcean(-1 - step);
    }

    QCOMPARE(form.m_checked, checked);
    QCOMPARE(form.m_selectedRow, selectedRow);
    QCOMPARE(form.m_text, expected::reports.at(reportOf));
    QCOMPARE(form.vars.GulfRow, expected::lastGulfRow.at(reportOf));
    QCOMPARE(form.vars.SyncState, Guard::SyncIdle);
    QCOMPARE(form.reportsStarted, steps.size());
}

void TestSelection::reportOfArcticIsExact()
{
    FakeForm form(Echo::Silent);
    form.vars.OceanNo = 2;

    selection::ShowOceanReport(form, form.vars);

    // Put together here line by line, apart from the catalogue's whole reports: both headings
    // end in a blank, every line in CR LF, with no empty line anywhere.
    QString report =
        u"Посочен океан: "_s + expected::oceans.at(2) + u"\r\n"_s + u"Принадлежащи заливи: \r\n"_s;
    for (int row : expected::rowsOf(2))
        report += expected::gulfs.at(row) + u"\r\n"_s;
    QCOMPARE(form.m_text, report);
    QCOMPARE(form.vars.GulfRow, expected::rowsOf(2).last());
}

void TestSelection::reportReplacesWhateverWasShown()
{
    FakeForm form(Echo::Silent);
    for (int ocean : {1, 0, 0, 3}) {
        form.vars.OceanNo = ocean;
        selection::ShowOceanReport(form, form.vars);
        QCOMPARE(form.m_text, expected::reports.at(ocean));
    }
}

void TestSelection::guardIgnoresTheOtherHandler_data()
{
    QTest::addColumn<Guard>("running");
    QTest::addColumn<bool>("gulfClick");
    QTest::newRow("gulf click while an ocean click runs") << Guard::SyncFromOcean << true;
    // Unreachable on the real form, whose selectButton raises no click: the fake is the one
    // place where this guard is tried.
    QTest::newRow("ocean click while a gulf click runs") << Guard::SyncFromList << false;
}

void TestSelection::guardIgnoresTheOtherHandler()
{
    QFETCH(Guard, running);
    QFETCH(bool, gulfClick);
    FakeForm form(Echo::Silent);
    form.vars.SyncState = running;

    if (gulfClick)
        form.userSelectsRow(5);
    else
        form.userChoosesOcean(2);

    QCOMPARE(form.m_text, expected::assignment);
    QCOMPARE(form.vars.SyncState, running);
    QCOMPARE(form.vars.GulfRow, -1);
    QCOMPARE(form.reportsStarted, 0);
}

void TestSelection::clickWithoutSelectedRowChangesNothing_data()
{
    QTest::addColumn<Echo>("echo");
    addEchoRows([](const char *mode, Echo echo) { QTest::newRow(mode) << echo; });
}

void TestSelection::clickWithoutSelectedRowChangesNothing()
{
    QFETCH(Echo, echo);
    FakeForm form(echo);
    form.userClearsSelection();
    QCOMPARE(form.m_text, expected::assignment);
    QCOMPARE(form.m_checked, -1);
    QCOMPARE(form.vars.SyncState, Guard::SyncIdle);

    const int row = 3;
    const int ocean = expected::oceanOf(row);
    form.userSelectsRow(row);
    form.userClearsSelection();
    QCOMPARE(form.m_text, expected::reports.at(ocean));
    QCOMPARE(form.m_checked, ocean);
    QCOMPARE(form.vars.GulfRow, expected::lastGulfRow.at(ocean));
    QCOMPARE(form.vars.SyncState, Guard::SyncIdle);
}

QTEST_APPLESS_MAIN(TestSelection)
#include "tst_selection.moc"
