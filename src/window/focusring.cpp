// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusring.h"

#include "contrast.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QPainter>

namespace {

constexpr int RingWidth = 2;
// The ring and the edge that may lie outside it.
constexpr int BandWidth = RingWidth + 1;

// A band `width` pixels wide along the inside of the rectangle.
void fillBand(QPainter &painter, const QRect &rect, int width, const QColor &colour)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, colour);
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, colour);
    painter.fillRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width, colour);
    painter.fillRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width,
                     colour);
}

QColor background(const QWidget &widget)
{
    return widget.palette().color(widget.backgroundRole());
}

} // namespace

void FocusRing::attach(QWidget *control)
{
    new FocusRing(control);
}

FocusRing::FocusRing(QWidget *control)
    : QFocusFrame(control->parentWidget() ? control->parentWidget() : control), m_control(control),
      m_outside(qobject_cast<QAbstractScrollArea *>(control) != nullptr)
{
    // Drawn only where it paints: what lies under the band's other pixels shows.
    setAttribute(Qt::WA_NoSystemBackground);
    control->installEventFilter(this);
    place();
}

void FocusRing::place()
{
    const bool shown = m_keyboard && m_control->hasFocus();
    if (shown) {
        const QRect control =
            parentWidget() == m_control ? m_control->rect() : m_control->geometry();
        const int out = m_outside ? RingWidth : 0;
        const QRect ring = control.adjusted(-out, -out, out, out);
        setGeometry(ring);
        const QRect all = rect();
        setMask(QRegion(all) - QRegion(all.adjusted(BandWidth, BandWidth, -BandWidth, -BandWidth)));
        // Over the control, and over whatever else the window raised since.
        raise();
        update();
    }
    setVisible(shown);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::FocusIn:
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                m_keyboard = true;
                break;
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                break; // back to where it was, by whatever way it came there
            default:
                m_keyboard = false;
                break;
            }
            place();
            break;
        case QEvent::KeyPress:
            if (!m_keyboard) {
                m_keyboard = true;
                place();
            }
            break;
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::PaletteChange:
            place();
            break;
        default:
            break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent * /*event*/)
{
    // A scroll area's background and text are its viewport's.
    const auto *area = qobject_cast<const QAbstractScrollArea *>(m_control);
    const QWidget &content = area ? *area->viewport() : *m_control;
    const QWidget *parent = m_control->parentWidget();
    const QColor around = parent ? background(*parent) : background(content);
    // What the ring is drawn on.
    const QColor under = m_outside ? around : background(content);
    const QColor ring = contrast::standingOut(content.palette().color(content.foregroundRole()),
                                              under, contrast::ForMark);
    QPainter painter(this);
    QRect edge = rect();
    if (contrast::ratio(ring, around) < contrast::ForMark) {
        fillBand(painter, edge, 1, contrast::blackOrWhiteOn(around));
        edge.adjust(1, 1, -1, -1);
    }
    fillBand(painter, edge, RingWidth, ring);
}
