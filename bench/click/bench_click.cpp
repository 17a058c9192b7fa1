// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What one ocean click costs on the real form, beside the floor of setting the finished
// report into the box once. Prints figures; asserts nothing about time.

#include "mainform.h"
#include "reportbox.h"

#include <QAbstractButton>
#include <QTest>

class BenchClick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oceanClick();
    void floorSingleSet();

private:
    MainForm m_form;
    QAbstractButton *m_atlantic = nullptr;
    ReportBox *m_box = nullptr;
};

void BenchClick::initTestCase()
{
    m_form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form));
    m_atlantic = m_form.findChild<QAbstractButton *>("Option1_0");
    m_box = m_form.findChild<ReportBox *>("Text1_0");
    m_atlantic->click(); // the ocean with most gulfs
}

void BenchClick::oceanClick()
{
    QBENCHMARK
    {
        m_atlantic->click();
    }
}

void BenchClick::floorSingleSet()
{
    const QString shown = m_box->formText();
    QBENCHMARK
    {
        m_box->QPlainTextEdit::setPlainText(shown);
    }
}

QTEST_MAIN(BenchClick)
#include "bench_click.moc"
