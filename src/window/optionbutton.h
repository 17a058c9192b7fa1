// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRadioButton>

// An ocean button. It answers a click anywhere on its coloured bar, not only on its
// indicator and caption, and the arrow keys choose the next or previous ocean of its group,
// wrapping round at either end, and move the focus to it. Its focus is marked by the window's
// focus ring alone.
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
