// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "touchscroll.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScroller>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWidget>

void TouchScroll::enable(QAbstractScrollArea *area)
{
    QWidget *viewport = area->viewport();
    viewport->setAttribute(Qt::WA_AcceptTouchEvents);
    viewport->installEventFilter(new TouchScroll(viewport));
}

void TouchScroll::stop(QAbstractScrollArea *area)
{
    if (QScroller::hasScroller(area->viewport()))
        QScroller::scroller(area->viewport())->stop();
}

bool TouchScroll::moved(QPointF at) const
{
    return (at - m_pressed).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance();
}

bool TouchScroll::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
        type != QEvent::TouchCancel)
        return false;
    auto *touch = static_cast<QTouchEvent *>(event);
    auto *viewport = static_cast<QWidget *>(watched);
    QScroller *scroller = QScroller::scroller(viewport);
    event->accept();
    if (type == QEvent::TouchBegin) {
        m_swiping = false;
        m_several = false;
        // A finger on a moving list stops it, as on a phone.
        scroller->stop();
    }
    // One finger scrolls or taps. A second makes the touch neither (a browser zooms on two),
    // and so does a cancel (the system took the touch): taken all the same, or Qt would make
    // a mouse drag of the fingers, which chose the gulf under them.
    if (touch->points().size() != 1 || type == QEvent::TouchCancel) {
        if (m_swiping)
            scroller->stop();
        m_swiping = false;
        m_several = true;
        return true;
    }
    if (m_several)
        return true;
    const QPointF at = touch->points().first().position();
    const auto time = qint64(touch->timestamp());
    switch (type) {
    case QEvent::TouchBegin:
        m_pressed = at;
        m_pressedAt = time;
        break;
    case QEvent::TouchUpdate:
        if (!m_swiping && moved(at)) {
            m_swiping = true;
            scroller->handleInput(QScroller::InputPress, m_pressed, m_pressedAt);
        }
        if (m_swiping)
            scroller->handleInput(QScroller::InputMove, at, time);
        break;
    case QEvent::TouchEnd:
        // A browser may hand on a quick swipe as its start and its end alone.
        if (!m_swiping && moved(at)) {
            m_swiping = true;
            scroller->handleInput(QScroller::InputPress, m_pressed, m_pressedAt);
            scroller->handleInput(QScroller::InputMove, at, time);
        }
        if (m_swiping) {
            scroller->handleInput(QScroller::InputRelease, at, time);
        } else {
            // A tap: the click the box knows, where the finger was.
            const QPointF global = viewport->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &release);
        }
        m_swiping = false;
        break;
    default:
        break;
    }
    return true;
}
