// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFocusFrame>

// A ring round the inside edge of a control while it has the keyboard focus, drawn over its
// children (a list's rows and scroll bar), the same in every style and in the browser. The
// styles' own marks were faint: a tinted frame, a dotted line, or the text caret alone.
// As a browser's focus ring, it shows once the keyboard is in use: the focus came by Tab, an
// arrow key or a shortcut, or a key was pressed in the control; not for a click or a touch,
// nor for the report box's focus as the window opens.
//
// The ring is 2 pixels in the control's text colour, which the desktop gives for reading on
// the control's background (black or white where that falls short of 3 : 1). Where the ring
// would not stand out as well against what lies round the control (light text of a dark
// desktop against the window's own light colour), a 1-pixel edge outside it does.
//
// A focus frame is not a control: it takes no input and screen readers don't see it.
class FocusRing : public QFocusFrame
{
    Q_OBJECT

public:
    // Gives the control a ring of its own, drawn over its children.
    static void attach(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusRing(QWidget *control);
    static void paint(QPainter &painter, const QWidget &control);

    QWidget *m_control;
    // The focus came, or stays, by the keyboard.
    bool m_keyboard = false;
};
