#include "reportbox.h"

#include <QTextCursor>

namespace {

QString shown(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

void ReportBox::setText(const QString &text)
{
    // A CR at the old end may pair with an LF at the start of the tail: show the whole.
    if (!m_text.isEmpty() && text.startsWith(m_text) && !m_text.endsWith(u'\r')) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(shown(text.sliced(m_text.size())));
    } else {
        setPlainText(shown(text));
    }
    m_text = text;
}

QString ReportBox::formText() const
{
    return shown(m_text);
}

void ReportBox::setFormText(const QString &text)
{
    setText(QString(text).replace(u'\n', QLatin1String("\r\n")));
}
