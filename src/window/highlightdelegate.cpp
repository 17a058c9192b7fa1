// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "highlightdelegate.h"

#include "contrast.h"

void HighlightDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!option->state.testFlag(QStyle::State_Selected))
        return;
    // Styles draw a selection by the state of the list, or in a theme's own faint colours;
    // every style fills a row's own background as it is given. So the chosen row is painted
    // as a plain row on the highlight colour, in the highlight's text colour, and no hover
    // shading over it. Nor the style's focus mark, which tints the row (the list's focus
    // ring shows where the keyboard is).
    const QPalette::ColorGroup group =
        option->state.testFlag(QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
    const contrast::Highlight chosen =
        contrast::readableHighlight(option->palette.color(group, QPalette::Highlight),
                                    option->palette.color(group, QPalette::HighlightedText),
                                    option->palette.color(group, QPalette::Base));
    option->backgroundBrush = chosen.background;
    option->palette.setColor(QPalette::Text, chosen.text);
    option->state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
}
