// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QString>

// The read-only report box. It keeps the exact text it was given, CR LF line ends and
// trailing blanks included, which a plain text document does not, and shows it with the
// CR LF pairs as line breaks.
class ReportBox : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    // A form file can't hold a CR, so the form gives its text with LF line ends.
    Q_PROPERTY(QString formText READ formText WRITE setFormText)

public:
    using QPlainTextEdit::QPlainTextEdit;

    // While a Hold lives, text() follows every setText() at once but the document shown is
    // set only when the last Hold ends: a report built up line by line is then laid out,
    // and announced to screen readers, once instead of once per line. Before the box is
    // first shown, the document waits for its real width likewise.
    class Hold
    {
    public:
        explicit Hold(ReportBox &box) : m_box(box) { ++m_box.m_holds; }
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        ReportBox &m_box;
    };

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The text with every CR LF as an LF, and back.
    QString formText() const;
    void setFormText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    // Read-only: no input method's text either. Qt's wasm platform hands typed letters to the
    // focused control as input-method text even when it takes none.
    void inputMethodEvent(QInputMethodEvent *event) override;
    // Where text can't be dragged (config.h), a press on the selection starts a new one.
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Sets the shown document from the text, if it is behind and may be set now.
    void refresh();

    QString m_text;
    int m_holds = 0;
    bool m_stale = false;
};
