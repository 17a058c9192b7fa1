#pragma once

#include <QAccessibleWidget>

// How the window shows itself to assistive technology: as a window, with only the controls
// a user can reach. Explicitly hidden controls, such as the code list, are left out.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // Makes the toolkit use this class for MainForm; call before the first window shows.
    static void install();

private:
    QList<QWidget *> reachableChildren() const;
};
