// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls.h"
#include "selection.h"

#include <QWidget>
#include <memory>

namespace Ui {
class MainForm;
}

// The window title: the publisher's address, when there is one, a blank, then the title.
QString titleWithPublisher(const QString &publisherUrl, const QString &title);

// The program's only window. Its fixed contents come from its form; it lends its controls
// to the selection logic and owns the variables that the logic shares between clicks.
class MainForm : public QWidget, private selection::Controls
{
    Q_OBJECT

public:
    // Whether the form's font becomes the program's too. The program asks for it once, at
    // start: Qt's own menus then match the window, and the report box's first, empty
    // document loads no other font. Any other form (a test's) leaves the program's font alone.
    enum class ProgramFont
    {
        Leave,
        FromForm,
    };

    explicit MainForm(ProgramFont programFont = ProgramFont::Leave, QWidget *parent = nullptr);
    ~MainForm() override;

    // Shows the window centred on the screen, as it opens at start.
    void showCentred();

    const selection::Variables &variables() const { return m_vars; }

protected:
    // Tab and Shift+Tab go round report box, ocean buttons (one stop, entered at the chosen
    // ocean) and gulf list.
    bool focusNextPrevChild(bool next) override;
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

    ProgramFont m_programFont;
    std::unique_ptr<Ui::MainForm> m_ui;
    selection::Variables m_vars;
};
