// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointF>

class QAbstractScrollArea;

// A finger on a list or a text box: a swipe scrolls it, with the platform's kinetic
// scrolling, and a tap is a click. Left to Qt, a touch the box doesn't take becomes a mouse
// drag, which chose gulfs and selected text as the finger went.
class TouchScroll : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the area's viewport, whose child it becomes.
    static void enable(QAbstractScrollArea *area);
    // Ends a swipe's kinetic scrolling, where the program puts the area somewhere itself.
    static void stop(QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    // Whether the finger has gone far enough from where it pressed to be a swipe.
    bool moved(QPointF at) const;

    QPointF m_pressed;
    qint64 m_pressedAt = 0;
    bool m_swiping = false;
    // A second finger, or a cancel, came during this touch: it is no tap or swipe.
    bool m_several = false;
};
