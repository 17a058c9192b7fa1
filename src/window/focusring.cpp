// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusring.h"

#include "contrast.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QPainter>

namespace {

constexpr int RingWidth = 2;

// A band `width` pixels wide along the inside of the rectangle.
void fillBand(QPainter &painter, const QRect &rect, int width, const QColor &colour)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, colour);
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, colour);
    painter.fillRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width, colour);
    painter.fillRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width,
                     colour);
}

} // namespace

void FocusRing::attach(QWidget *control)
{
    new FocusRing(control);
}

FocusRing::FocusRing(QWidget *control) : QFocusFrame(control), m_control(control)
{
    // Over the control's own children, its size, and drawn only where it paints.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(control->rect());
    raise();
    control->installEventFilter(this);
    show();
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
            // Over the scroll bars too, which a scroll area raises as it lays them out.
            raise();
            update();
            break;
        case QEvent::KeyPress:
            if (!m_keyboard) {
                m_keyboard = true;
                update();
            }
            break;
        case QEvent::FocusOut:
            update();
            break;
        case QEvent::Resize:
            setGeometry(m_control->rect());
            break;
        default:
            break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_keyboard || !m_control->hasFocus())
        return;
    QPainter painter(this);
    paint(painter, *m_control);
}

void FocusRing::paint(QPainter &painter, const QWidget &control)
{
    // A scroll area's background and text are its viewport's.
    const auto *area = qobject_cast<const QAbstractScrollArea *>(&control);
    const QWidget *content = area ? area->viewport() : &control;
    const QPalette &palette = content->palette();
    const QColor inside = palette.color(content->backgroundRole());
    const QWidget *parent = control.parentWidget();
    const QColor outside = parent ? parent->palette().color(parent->backgroundRole()) : inside;
    const QColor ring =
        contrast::standingOut(palette.color(content->foregroundRole()), inside, contrast::ForMark);

    QRect edge = control.rect();
    if (contrast::ratio(ring, outside) < contrast::ForMark) {
        fillBand(painter, edge, 1, contrast::blackOrWhiteOn(outside));
        edge.adjust(1, 1, -1, -1);
    }
    fillBand(painter, edge, RingWidth, ring);
}
