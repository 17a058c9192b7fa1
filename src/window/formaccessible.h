// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <vector>

class QListWidget;

// How the window shows itself to assistive technology: as a window, with only the controls
// a user can reach. Explicitly hidden controls, such as the code list, are left out.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // Makes the toolkit use these classes for MainForm and its gulf list; call before the
    // first window shows.
    static void install();

private:
    QList<QWidget *> reachableChildren() const;
};

// The gulf list as a list of rows. Unlike the toolkit's own, a row says it has the focus
// only while the list has the keyboard focus, so a screen reader hears of the program's own
// choice of a gulf as a selection, never as a focus that the keyboard doesn't have.
// Qt's own lists offer screen readers their selection from 6.5 on; so does this one.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
class GulfListAccessible : public QAccessibleWidget, public QAccessibleSelectionInterface
#else
class GulfListAccessible : public QAccessibleWidget
#endif
{
public:
    explicit GulfListAccessible(QListWidget *list);
    ~GulfListAccessible() override;
    GulfListAccessible(const GulfListAccessible &) = delete;
    GulfListAccessible &operator=(const GulfListAccessible &) = delete;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // The current gulf, while the list has the keyboard.
    QAccessibleInterface *focusChild() const override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    void *interface_cast(QAccessible::InterfaceType type) override;
    int selectedItemCount() const override;
    QList<QAccessibleInterface *> selectedItems() const override;
    bool select(QAccessibleInterface *childItem) override;
    bool unselect(QAccessibleInterface *childItem) override;
    bool selectAll() override;
    bool clear() override;
#endif

private:
    QListWidget *list() const;

    mutable std::vector<QAccessible::Id> m_rows;
};
