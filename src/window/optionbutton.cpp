// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionbutton.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        break;
    }
    const QButtonGroup *oceans = group();
    if (step == 0 || !oceans || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    // The ids are the ocean numbers, 0 to n - 1, in the order the buttons stand.
    const int count = int(oceans->buttons().size());
    const int next = (oceans->id(this) + step + count) % count;
    QAbstractButton *target = oceans->button(next);
    if (!target) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    event->accept();
    target->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    target->click();
}

void OptionButton::paintEvent(QPaintEvent * /*event*/)
{
    // The focus ring round the bar marks the focus; the style's own faint mark (a tinted
    // indicator, a dotted line) is left out.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_RadioButton, option);
}
