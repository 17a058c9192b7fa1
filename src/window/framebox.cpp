// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "framebox.h"

#include <QPainter>
#include <qdrawutil.h>

void FrameBox::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // The line runs through the middle of the caption, which interrupts it.
    const int lineTop = metrics.height() / 2;
    qDrawShadeRect(&painter, 0, lineTop, width(), height() - lineTop, palette(), true, 1);
    const QString caption = title();
    constexpr int captionLeft = 8;
    constexpr int captionGap = 2;
    const QRect captionRect(captionLeft, 0, metrics.horizontalAdvance(caption) + 2 * captionGap,
                            metrics.height());
    painter.fillRect(captionRect, palette().color(backgroundRole()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter, caption);
}
