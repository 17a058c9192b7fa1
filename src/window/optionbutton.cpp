#include "optionbutton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    QRadioButton::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        return;
    }
    // Qt's arrows choose only once a button of the group is checked; before that they
    // would merely move the focus. Here they always choose.
    auto *reached = qobject_cast<OptionButton *>(QApplication::focusWidget());
    if (reached && reached != this && reached->group() == group() && !reached->isChecked())
        reached->click();
}
