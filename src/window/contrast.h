// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Colours chosen for how well they read against one another, by WCAG's contrast ratio: the
// desktop's own colours where they are enough, the nearest that is where they fall short.
namespace contrast {

// What a text needs against its background, and what a control's mark (a highlight, a
// focus ring) needs against what lies beside it.
constexpr double ForText = 4.5;
constexpr double ForMark = 3.0;

// 1 (none) to 21 (black on white).
double ratio(const QColor &a, const QColor &b);

// Black or white, whichever stands out more on the background.
QColor blackOrWhiteOn(const QColor &background);

// The colour, if it stands out on the background by at least `needed`; black or white
// otherwise.
QColor standingOut(const QColor &colour, const QColor &background, double needed);

struct Highlight
{
    QColor background;
    QColor text;
};

// A chosen row's colours: the desktop's highlight and its text, with the highlight made
// darker (or lighter) just enough for the text to read on it, as long as it still stands out
// from the list; failing that, the highlight with black or white text.
Highlight readableHighlight(const QColor &highlight, const QColor &text, const QColor &list);

} // namespace contrast
