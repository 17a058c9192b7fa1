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

    QString text() const { return m_text; }
    // A text that only extends the current one is added at the end, so that a report
    // built up line by line is not laid out again for every line.
    void setText(const QString &text);
    // The text with every CR LF as an LF, and back.
    QString formText() const;
    void setFormText(const QString &text);

private:
    QString m_text;
};
