#pragma once

#include <QRadioButton>

// An option button that answers a click anywhere on its coloured bar, not only on its
// indicator and caption: a short caption would otherwise leave most of the bar dead.
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};
