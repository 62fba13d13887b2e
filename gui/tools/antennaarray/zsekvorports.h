#pragma once

#include "gui/zguiglobal.h"

/// The ports of an antenna array, and the orders in which they can be walked. A port's number is
/// element * sectors + sector.
struct ZGUI_EXPORT ZSekVorPorts
{
    enum Direction : int { Backward = -1, Forward = 1 };
    /// One of the next...() functions. They take a port that exists, and wrap around at their end.
    using Order = int (ZSekVorPorts::*)(int port, Direction direction) const;

    int sectors = 1;
    int elements = 1;

    int count() const { return sectors * elements; }
    bool contains(int port) const { return port >= 0 && port < count(); }
    int portAt(int sector, int element) const { return element * sectors + sector; }
    int sectorOf(int port) const { return port % sectors; }
    int elementOf(int port) const { return port / sectors; }

    /// Within the element.
    int nextSector(int port, Direction direction) const;
    /// Within the sector.
    int nextElement(int port, Direction direction) const;
    /// Through the sectors, and then on to the next element.
    int nextSectorOfAll(int port, Direction direction) const;
    /// Through the elements, and then on to the next sector.
    int nextElementOfAll(int port, Direction direction) const;

    /// Where \a sector points, from 0 to below 360 degrees, when sector 0 points at \a rotation (±180).
    double bearing(int sector, double rotation) const;
};
