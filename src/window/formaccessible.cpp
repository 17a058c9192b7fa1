// SPDX-FileCopyrightText: 2026 ocean-gulfs developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "formaccessible.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

namespace {

// One row of the gulf list.
class GulfRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Keeps the list and a row number, never the item itself, so text, place and state are read
    // from the list at each call and follow its changes.
    GulfRowAccessible(QListWidget *list, int row) : m_list(list), m_row(row) {}

    int row() const { return m_row; }

    // False once the list is destroyed (the QPointer turns null) or has shrunk to m_row rows or
    // fewer. The methods that use item(m_row) test this first, because item() returns null for a
    // row out of range.
    bool isValid() const override { return m_list && m_row < m_list->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // Gives the interface cached for the list, not a new one;
        // GulfListAccessible::indexOfChild() relies on that when it compares this pointer with
        // itself.
        return QAccessible::queryAccessibleInterface(m_list.data());
    }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        return m_list->item(m_row)->text();
    }
    void setText(QAccessible::Text /*t*/, const QString & /*text*/) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect shown = m_list->visualItemRect(m_list->item(m_row));
        // visualItemRect() is in viewport coordinates, so the viewport's origin is the one to map,
        // not the list's, which lies outside the frame. With the viewport at (100, 200) on the
        // screen, a row at (0, 34) is reported at (100, 234).
        return shown.translated(m_list->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const QListWidgetItem *item = m_list->item(m_row);
        state.selectable = true;
        state.focusable = true;
        state.selected = item->isSelected();
        // The current row and the selected row are separate in Qt: a row can stay current after
        // its selection is cleared, so the two flags are worked out apart.
        state.focused = m_list->hasFocus() && m_list->currentRow() == m_row;
        if (!m_list->isVisible() ||
            !m_list->viewport()->rect().intersects(m_list->visualItemRect(item))) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is a bare void pointer that the caller turns back into the action interface.
        // With two base classes, the cast is needed to give the address of the right one.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    // A screen reader's "activate" chooses the gulf, as a click does.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction())
            m_list->setCurrentRow(m_row);
    }
    QStringList keyBindingsForAction(const QString & /*name*/) const override { return {}; }

private:
    QPointer<QListWidget> m_list;
    int m_row;
};

// Qt calls this with the object's class name and then those of its base classes, so null for a
// name not handled here lets the toolkit's own interface be used. The casts are unchecked: a class
// named GulfList has to derive from QListWidget.
QAccessibleInterface *formFactory(const QString &className, QObject *object)
{
    // The toolkit's accessibility cache owns what a factory returns.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == u"MainForm")
        return new FormAccessible(static_cast<QWidget *>(object));
    if (className == u"GulfList")
        return new GulfListAccessible(static_cast<QListWidget *>(object));
    return nullptr;
}

} // namespace

FormAccessible::FormAccessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) {}

QList<QWidget *> FormAccessible::reachableChildren() const
{
    QList<QWidget *> children;
    for (QObject *object : widget()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // isHidden() is true only for a widget hidden in its own right, whereas isVisible() would
        // also fail for every child while the form itself isn't shown.
        if (child && !child->isWindow() && !child->isHidden())
            children << child;
    }
    return children;
}

int FormAccessible::childCount() const
{
    return int(reachableChildren().size());
}

QAccessibleInterface *FormAccessible::child(int index) const
{
    const QList<QWidget *> children = reachableChildren();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int FormAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // An interface with no object, such as a gulf row's, becomes a null pointer here, which is
    // never in the list, so the answer is -1.
    return int(reachableChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}

void FormAccessible::install()
{
    // The static's initialiser runs once, so repeated calls register the factory once.
    // installFactory() returns nothing; the comma supplies the value to store.
    static const bool installed = (QAccessible::installFactory(formFactory), true);
    Q_UNUSED(installed);
}

GulfListAccessible::GulfListAccessible(QListWidget *list)
    : QAccessibleWidget(list, QAccessible::List)
{}

GulfListAccessible::~GulfListAccessible()
{
    // A zero id marks a row that was never asked for, so there is nothing to delete.
    for (const QAccessible::Id id : m_rows) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
}

QListWidget *GulfListAccessible::list() const
{
    return static_cast<QListWidget *>(widget());
}

int GulfListAccessible::childCount() const
{
    return list()->count();
}

QAccessibleInterface *GulfListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Slots are made on demand and rows on first use: with 5 gulfs, child(3) makes five zero slots
    // and fills only the fourth.
    if (m_rows.size() < std::size_t(childCount()))
        m_rows.resize(std::size_t(childCount()), 0);
    // Taken after the resize, which may move the elements and leave an earlier reference dangling.
    QAccessible::Id &id = m_rows[std::size_t(index)];
    // Registered, the cache owns the row; it lives as long as this list's interface.
    if (!id)
        id = QAccessible::registerAccessibleInterface(new GulfRowAccessible(list(), index));
    return QAccessible::accessibleInterface(id);
}

int GulfListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *row = dynamic_cast<const GulfRowAccessible *>(child);
    // A null child, another kind of interface and a row of a different list all end here.
    if (!row || row->parent() != this)
        return -1;
    return row->row();
}

QAccessibleInterface *GulfListAccessible::childAt(int x, int y) const
{
    // itemAt() expects viewport coordinates and returns null for a point below the last row.
    const QListWidgetItem *item = list()->itemAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return item ? child(list()->row(item)) : nullptr;
}

QAccessibleInterface *GulfListAccessible::focusChild() const
{
    if (list()->hasFocus() && list()->currentRow() >= 0)
        return child(list()->currentRow());
    return QAccessibleWidget::focusChild();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
void *GulfListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::SelectionInterface)
        return static_cast<QAccessibleSelectionInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int GulfListAccessible::selectedItemCount() const
{
    return int(list()->selectedItems().size());
}

QList<QAccessibleInterface *> GulfListAccessible::selectedItems() const
{
    QList<QAccessibleInterface *> selected;
    for (const QListWidgetItem *item : list()->selectedItems())
        selected << child(list()->row(item));
    return selected;
}

bool GulfListAccessible::select(QAccessibleInterface *childItem)
{
    // Choosing a gulf, as a click on it does.
    const int row = indexOfChild(childItem);
    if (row < 0)
        return false;
    list()->setCurrentRow(row);
    return true;
}

bool GulfListAccessible::unselect(QAccessibleInterface *childItem)
{
    const int row = indexOfChild(childItem);
    if (row < 0 || !list()->item(row)->isSelected())
        return false;
    // Clears the whole selection, which is enough as no more than one gulf is chosen. The current
    // row stays where it was.
    list()->clearSelection();
    return true;
}

bool GulfListAccessible::selectAll()
{
    return false; // one gulf at a time
}

bool GulfListAccessible::clear()
{
    list()->clearSelection();
    return true;
}
#endif
