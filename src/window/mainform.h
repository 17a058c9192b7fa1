#pragma once

#include "controls.h"
#include "selection.h"
#include "ui_mainform.h"

#include <QWidget>

// The window title: the publisher's address, when there is one, a blank, then the title.
QString titleWithPublisher(const QString &publisherUrl, const QString &title);

// The program's only window. Its fixed contents come from its form; it lends its controls
// to the selection logic and owns the variables that the logic shares between clicks.
class MainForm : public QWidget, private selection::Controls
{
    Q_OBJECT

public:
    explicit MainForm(QWidget *parent = nullptr);

    // Shows the window centred on the screen, as it opens at start.
    void showCentred();

    const selection::Variables &variables() const { return m_vars; }

protected:
    void changeEvent(QEvent *event) override;

private:
    int rowCount() const override;
    QString rowText(selection::List list, int row) const override;
    int selectedRow() const override;
    void selectRow(int row) override;
    QString caption(int ocean) const override;
    void selectButton(int ocean) override;
    QString text() const override;
    void setText(const QString &text) override;

    Ui::MainForm m_ui;
    selection::Variables m_vars;
};
