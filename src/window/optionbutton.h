#pragma once

#include <QRadioButton>

// An ocean button. It answers a click anywhere on its coloured bar, not only on its
// indicator and caption, and the arrow keys choose the button they move to.
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
    void keyPressEvent(QKeyEvent *event) override;
};
