// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "highlightdelegate.h"

void HighlightDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!option->state.testFlag(QStyle::State_Selected))
        return;
    // Styles draw a selection by the state of the list, or in a theme's own faint colours;
    // every style fills a row's own background as it is given. So the chosen row is painted
    // as a plain row on the highlight colour, in the highlight's text colour, and no hover
    // shading over it.
    const QPalette::ColorGroup group =
        option->state.testFlag(QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
    option->backgroundBrush = option->palette.brush(group, QPalette::Highlight);
    option->palette.setBrush(QPalette::Text,
                             option->palette.brush(group, QPalette::HighlightedText));
    option->state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
}
