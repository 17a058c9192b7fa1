// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// The titled frame round the ocean buttons: an etched line with the caption set into its
// top edge, inside it the frame's own background colour unshaded. (The style's group box
// shades its inside and draws it from an image, which costs start-up time.)
class FrameBox : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};
