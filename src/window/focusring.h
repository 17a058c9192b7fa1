// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFocusFrame>

// A ring that marks the control with the keyboard's focus, the same in every style and in the
// browser. The styles' own marks were faint: a tinted frame, a dotted line, or the text caret
// alone. As a browser's focus ring, it shows once the keyboard is in use: the focus came by
// Tab, an arrow key or a shortcut, or a key was pressed in the control; not for a click or a
// touch, nor for the report box's focus as the window opens.
//
// The ring is 2 pixels in the control's text colour (black or white where that falls short of
// 3 : 1 against what it is drawn on). On an ocean button it lies along the button's inside
// edge, on the button's own colour, with a 1-pixel edge outside it where the ring would not
// stand out from the frame round the button. Round a list or the report box it lies just
// outside, on the window's colour: their edges are the style's frame and scroll bars, which
// the style colours as it likes (Windows' theme keeps its scroll bars light in a dark palette,
// and under Wine draws their thumb black), so no one colour is sure to show on them.
//
// A focus frame is not a control: it takes no input and screen readers don't see it.
class FocusRing : public QFocusFrame
{
    Q_OBJECT

public:
    // Gives the control a ring of its own.
    static void attach(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusRing(QWidget *control);
    // Over the control (and round it) while the keyboard's focus is there, hidden otherwise.
    void place();

    QWidget *m_control;
    // Round the control rather than along its inside edge.
    bool m_outside;
    // The focus came, or stays, by the keyboard.
    bool m_keyboard = false;
};
