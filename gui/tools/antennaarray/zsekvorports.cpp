/*
 * Steps from one port to the next by splitting its number into sector and element, moving one of
 * them or the whole number in a circle, and joining them again.
 */
#include "gui/tools/antennaarray/zsekvorports.h"

namespace {

constexpr double FullTurn = 360.0;

// Adding the count keeps the sum from going negative: from 0 backward among 8 gives (0 - 1 + 8) %
// 8 = 7.
int stepped(int index, ZSekVorPorts::Direction direction, int count)
{
    return (index + direction + count) % count;
}

} // namespace

int ZSekVorPorts::nextSector(int port, Direction direction) const
{
    return portAt(stepped(sectorOf(port), direction, sectors), elementOf(port));
}

int ZSekVorPorts::nextElement(int port, Direction direction) const
{
    return portAt(sectorOf(port), stepped(elementOf(port), direction, elements));
}

int ZSekVorPorts::nextSectorOfAll(int port, Direction direction) const
{
    return stepped(port, direction, count());
}

int ZSekVorPorts::nextElementOfAll(int port, Direction direction) const
{
    // Counts sector by sector instead of element by element. With 8 sectors and 2 elements, port 8
    // is position 1; forward gives position 2, which is port 1.
    const int position = stepped(sectorOf(port) * elements + elementOf(port), direction, count());
    return portAt(position / elements, position % elements);
}

double ZSekVorPorts::bearing(int sector, double rotation) const
{
    // One correction by a full turn is enough for a rotation within ±180: sector 7 of 8 at 180
    // gives 495, hence 135.
    const double degrees = FullTurn * sector / sectors + rotation;
    if (degrees < 0)
        return degrees + FullTurn;
    return degrees >= FullTurn ? degrees - FullTurn : degrees;
}
