// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Random use of the real form: mouse clicks anywhere, Ctrl+clicks in the list and the keys
// a user has, checking after every event that the window is in a state a user may meet.
// The seed is printed; OCEAN_GULFS_SOAK_SEED replays a run, OCEAN_GULFS_SOAK_EVENTS sets
// its length.

#include "expected.h"
#include "reportbox.h"
#include "shownform.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Drives the form with one random event at a time and checks it after each. In every pass of its
// loop, randomUse() has act() send an event and describe it, updates a flag that stays set once a
// report has appeared, and passes that flag to fault(). The first broken rule found ends the run,
// naming the seed, the event and the action. Both helpers use child pointers that randomUse()
// looks up after showing the form, so they can't be called earlier. Resident memory is sampled
// after a warm-up and again at the end to bound its growth.
qint64 envNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    // An unset variable, or text that isn't wholly a number such as "12x", leaves ok false and
    // gives the fallback.
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

// Returns -1 where /proc/self/status can't be opened or has no VmRSS line; the caller takes a
// negative value as "not measurable".
qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:" is six characters, so "VmRSS:   51234 kB" is cut to "51234 kB" and gives 51234.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true; // its quarantine holds freed memory on purpose
#else
constexpr bool underAddressSanitizer = false;
#endif

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void randomUse();

private:
    QString act(std::mt19937 &random);
    QString fault(bool reported) const;

    // Owns the window; the pointers below are borrowed from its children and are valid only while
    // it lives.
    std::unique_ptr<MainForm> m_form;
    QListWidget *m_gulfs = nullptr;
    QListWidget *m_codes = nullptr;
    ReportBox *m_box = nullptr;
    QButtonGroup *m_oceans = nullptr;
};

QString TestSoak::act(std::mt19937 &random)
{
    // The distribution includes both ends, hence n - 1: below(100) gives 0 to 99. n must be at
    // least 1.
    auto below = [&random](int n) {
        return int(std::uniform_int_distribution<int>(0, n - 1)(random));
    };
    const int kind = below(100);
    if (kind < 45) {
        // A click anywhere in the window, on whatever control is there.
        const QPoint point(below(m_form->width()), below(m_form->height()));
        QWidget *target = m_form->childAt(point);
        if (!target)
            target = m_form.get();
        const QPoint local = target->mapFrom(m_form.get(), point);
        // Kinds 0 to 4 double-click and 5 to 44 click once, about 5% and 40% of events.
        if (kind < 5)
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
        return u"click at %1,%2 on %3"_s.arg(point.x()).arg(point.y()).arg(target->objectName());
    }
    if (kind < 55) {
        QWidget *viewport = m_gulfs->viewport();
        const QPoint point(below(viewport->width()), below(viewport->height()));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, point);
        return u"Ctrl+click in the list at %1,%2"_s.arg(point.x()).arg(point.y());
    }
    static constexpr std::array keys = {Qt::Key_Tab,      Qt::Key_Backtab, Qt::Key_Up,
                                        Qt::Key_Down,     Qt::Key_Left,    Qt::Key_Right,
                                        Qt::Key_Home,     Qt::Key_End,     Qt::Key_PageUp,
                                        Qt::Key_PageDown, Qt::Key_Space};
    const Qt::Key key = keys.at(below(int(keys.size())));
    // Null when no widget of the application has the focus; the form then gets the key.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        focus = m_form.get();
    QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    return u"key %1 on %2"_s.arg(QKeySequence(key).toString(), focus->objectName());
}

// What is wrong with the window's state, or nothing.
QString TestSoak::fault(bool reported) const
{
    int checked = 0;
    for (const QAbstractButton *button : m_oceans->buttons())
        checked += button->isChecked();
    if (checked > 1)
        return u"%1 ocean buttons checked"_s.arg(checked);
    if (m_form->variables().SyncState != selection::Guard::SyncIdle)
        return u"the guard is not idle"_s;
    if (m_codes->isVisible() || !m_codes->selectedItems().isEmpty())
        return u"the code list was shown or selected"_s;
    for (int row = 0; row < m_codes->count(); ++row) {
        if (m_codes->item(row)->text() != expected::codes.at(row))
            return u"code list row %1 changed"_s.arg(row);
    }
    const QList<QListWidgetItem *> selected = m_gulfs->selectedItems();
    const int ocean = m_oceans->checkedId();
    // Until the first report, the box must still hold the assignment, with no ocean checked (an id
    // of -1) and no gulf selected.
    if (!reported) {
        if (m_box->text() != expected::assignment || ocean != -1 || !selected.isEmpty())
            return u"a choice was made without a report"_s;
        return {};
    }
    // Must come before the lookup below, which uses the id as an index.
    if (ocean < 0)
        return u"a report is shown with no ocean chosen"_s;
    if (m_box->text() != expected::reports.at(ocean))
        return u"the report is not that of ocean %1"_s.arg(ocean);
    // No selected gulf is accepted beside a report; only a second one is a fault.
    if (selected.size() > 1)
        return u"%1 gulfs selected"_s.arg(selected.size());
    if (selected.size() == 1 && expected::codes.at(m_gulfs->row(selected.first())).toInt() != ocean)
        return u"the selected gulf %1 is not of ocean %2"_s.arg(selected.first()->text())
            .arg(ocean);
    return {};
}

void TestSoak::randomUse()
{
    const auto seed = quint32(envNumber("OCEAN_GULFS_SOAK_SEED", 20261218));
    const qint64 events = envNumber("OCEAN_GULFS_SOAK_EVENTS", 100000);
    // 100000 events warm up for 5000, but a run of 6000 for 3000, so short runs are sampled
    // midway.
    const qint64 warmUp = std::min<qint64>(5000, events / 2);
    qInfo("soak: %lld events from seed %u (replay: OCEAN_GULFS_SOAK_SEED=%u)", events, seed, seed);

    m_form = showForm();
    QVERIFY(m_form);
    m_gulfs = m_form->findChild<QListWidget *>("List1_0");
    m_codes = m_form->findChild<QListWidget *>("List1_1");
    m_box = m_form->findChild<ReportBox *>("Text1_0");
    m_oceans = m_form->findChild<QButtonGroup *>("Option1");

    std::mt19937 random(seed);
    bool reported = false;
    qint64 warmResident = 0;
    for (qint64 event = 1; event <= events; ++event) {
        const QString what = act(random);
        // Updated before fault(), so the event that brings the first report is already judged by
        // the rules for a shown report.
        reported = reported || m_box->text() != expected::assignment;
        const QString wrong = fault(reported);
        if (!wrong.isEmpty())
            QFAIL(
                qPrintable(u"seed %1, event %2 (%3): %4"_s.arg(seed).arg(event).arg(what, wrong)));
        // Let the window repaint and tidy up now and then, as its event loop would.
        if (event % 50 == 0)
            QCoreApplication::processEvents();
        if (event == warmUp)
            warmResident = residentKiB();
    }
    // Handles what is still queued, so that it is done before the final sample.
    QCoreApplication::processEvents();
    const qint64 endResident = residentKiB();
    qInfo("soak: resident %lld KiB after %lld events, %lld KiB at the end (%+lld KiB)",
          warmResident, warmUp, endResident, endResident - warmResident);
    // Fails a run in which no event ever brought up a report, since the rules for one would have
    // gone untested.
    QVERIFY(reported);
    if (warmResident < 0 || endResident < 0)
        qInfo("soak: resident memory can't be read on this platform; growth not checked");
    else if (!underAddressSanitizer)
        QVERIFY2(endResident - warmResident <= 1024, "resident memory grew by more than 1 MiB");
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
