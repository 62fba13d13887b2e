#pragma once

#include <QList>
#include <QObject>

class QRadioButton;

/// The event filter that lets the arrow keys walk a grid of port buttons: up and down through the sectors, left and
/// right through the elements. It wraps around and passes over disabled buttons.
class AntennaUpDownKeyboardHandler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Filters \a buttons, which are indexed by port. \a step is the number of sectors.
    void setButtons(const QList<QRadioButton *> &buttons, int step);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QRadioButton *> m_buttons;
    int m_step = 1;
};
