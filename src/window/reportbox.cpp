#include "reportbox.h"

namespace {

QString withLineFeeds(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

ReportBox::Hold::~Hold()
{
    if (--m_box.m_holds == 0 && m_box.m_stale)
        m_box.showText();
}

void ReportBox::setText(const QString &text)
{
    m_text = text;
    m_stale = true;
    if (m_holds == 0 && isVisible())
        showText();
}

void ReportBox::showEvent(QShowEvent *event)
{
    // Laid out once, at the width the box has on screen.
    if (m_stale && m_holds == 0)
        showText();
    QPlainTextEdit::showEvent(event);
}

void ReportBox::showText()
{
    m_stale = false;
    setPlainText(withLineFeeds(m_text));
}

QString ReportBox::formText() const
{
    return withLineFeeds(m_text);
}

void ReportBox::setFormText(const QString &text)
{
    setText(QString(text).replace(u'\n', QLatin1String("\r\n")));
}
