#include "formaccessible.h"

#include <QWidget>

namespace {

QAccessibleInterface *formFactory(const QString &className, QObject *object)
{
    // The toolkit's accessibility cache owns what a factory returns.
    if (className == u"MainForm" && object && object->isWidgetType())
        return new FormAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

FormAccessible::FormAccessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) {}

QList<QWidget *> FormAccessible::reachableChildren() const
{
    QList<QWidget *> children;
    for (QObject *object : widget()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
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
    return int(reachableChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}

void FormAccessible::install()
{
    static const bool installed = (QAccessible::installFactory(formFactory), true);
    Q_UNUSED(installed);
}
