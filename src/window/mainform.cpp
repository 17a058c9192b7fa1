#include "mainform.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QListWidget>

MainForm::MainForm(QWidget *parent) : QWidget(parent)
{
    m_ui.setupUi(this);

    // The button ids are the ocean numbers.
    m_ui.Option1->setId(m_ui.Option1_0, 0);
    m_ui.Option1->setId(m_ui.Option1_1, 1);
    m_ui.Option1->setId(m_ui.Option1_2, 2);
    m_ui.Option1->setId(m_ui.Option1_3, 3);

    connect(m_ui.Option1, &QButtonGroup::idClicked, this,
            [this](int k) { selection::OnOceanClick(*this, m_vars, k); });
    // Selection changes, unlike clicks, come from the keyboard as well as the mouse.
    connect(m_ui.List1_0, &QListWidget::itemSelectionChanged, this,
            [this] { selection::OnGulfClick(*this, m_vars, 0); });

    m_ui.Text1_0->setFocus();
}

int MainForm::rowCount() const
{
    return m_ui.List1_0->count();
}

QString MainForm::rowText(selection::List list, int row) const
{
    const QListWidget *widget = list == selection::List::Gulfs ? m_ui.List1_0 : m_ui.List1_1;
    return widget->item(row)->text();
}

int MainForm::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_ui.List1_0->selectedItems();
    return selected.isEmpty() ? -1 : m_ui.List1_0->row(selected.first());
}

void MainForm::selectRow(int row)
{
    m_ui.List1_0->setCurrentRow(row);
    m_ui.List1_0->scrollToItem(m_ui.List1_0->item(row));
}

QString MainForm::caption(int ocean) const
{
    return m_ui.Option1->button(ocean)->text();
}

void MainForm::selectButton(int ocean)
{
    m_ui.Option1->button(ocean)->setChecked(true);
}

QString MainForm::text() const
{
    return m_ui.Text1_0->text();
}

void MainForm::setText(const QString &text)
{
    m_ui.Text1_0->setText(text);
}
