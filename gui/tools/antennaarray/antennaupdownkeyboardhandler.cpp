/*
 * Lets the arrow keys move the selection through a grid of radio buttons. setButtons() puts the
 * filter on the buttons, and eventFilter() turns an arrow key into steps of ZSekVorPorts until it
 * meets an enabled button, which it clicks and focuses.
 */
#include "gui/tools/antennaarray/antennaupdownkeyboardhandler_p.h"

#include "gui/tools/antennaarray/zsekvorports.h"

#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace {

struct Move
{
    Qt::Key key;
    ZSekVorPorts::Order order;
    ZSekVorPorts::Direction direction;
};

constexpr Move Moves[] = {
    {Qt::Key_Down, &ZSekVorPorts::nextSector, ZSekVorPorts::Forward},
    {Qt::Key_Up, &ZSekVorPorts::nextSector, ZSekVorPorts::Backward},
    {Qt::Key_Right, &ZSekVorPorts::nextElement, ZSekVorPorts::Forward},
    {Qt::Key_Left, &ZSekVorPorts::nextElement, ZSekVorPorts::Backward},
};

} // namespace

void AntennaUpDownKeyboardHandler::setButtons(const QList<QRadioButton *> &buttons, int step)
{
    m_buttons = buttons;
    m_step = step;
    for (QRadioButton *button : buttons)
        button->installEventFilter(this);
}

bool AntennaUpDownKeyboardHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const Move *move = std::find_if(std::begin(Moves), std::end(Moves), [key](const Move &m) { return m.key == key; });
    const int start = m_buttons.indexOf(qobject_cast<QRadioButton *>(watched));
    // Other keys, and objects outside the list, give false, so that the event still reaches its
    // target.
    if (move == std::end(Moves) || start < 0)
        return false;

    const ZSekVorPorts ports = {m_step, m_buttons.size() / m_step};
    int port = start;
    // Steps at least once, then on past disabled buttons. Coming back to the start ends the loop,
    // so it also stops when no other button on the way is enabled.
    do {
        port = (ports.*move->order)(port, move->direction);
    } while (port != start && !m_buttons.at(port)->isEnabled());

    m_buttons.at(port)->click();
    m_buttons.at(port)->setFocus();
    return true;
}

#include "moc_antennaupdownkeyboardhandler_p.cpp"
