// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {

double luminance(const QColor &colour)
{
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

} // namespace

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blackOrWhiteOn(const QColor &background)
{
    const QColor black(Qt::black), white(Qt::white);
    return ratio(black, background) >= ratio(white, background) ? black : white;
}

QColor standingOut(const QColor &colour, const QColor &background, double needed)
{
    return ratio(colour, background) >= needed ? colour : blackOrWhiteOn(background);
}

Highlight readableHighlight(const QColor &highlight, const QColor &text, const QColor &list)
{
    if (ratio(text, highlight) >= ForText)
        return {highlight, text};
    // Away from the text: darker under light text, lighter under dark. The smallest step that
    // is enough keeps the desktop's colour as near as it can be.
    const bool darken = luminance(text) > luminance(highlight);
    for (int factor = 102; factor <= 300; factor += 2) {
        const QColor shifted = darken ? highlight.darker(factor) : highlight.lighter(factor);
        if (ratio(text, shifted) >= ForText && ratio(shifted, list) >= ForMark)
            return {shifted, text};
    }
    return {highlight, blackOrWhiteOn(highlight)};
}

} // namespace contrast
