#pragma once

#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QObject>

/// The 25LC640A SPI memory as seen through an FTDI chip in MPSSE mode: its size, its instructions,
/// and the MPSSE commands that reach it.
class ZMARVILOX_EXPORT Chip25LC640A : public QObject
{
    Q_OBJECT

public:
    static constexpr int AddressBits = 16;
    static constexpr int Size = 8192;

    enum Instruction : quint8 { WRSR = 0x01, WRITE = 0x02, READ = 0x03, WRDI = 0x04, RDSR = 0x05, WREN = 0x06 };

    explicit Chip25LC640A(QObject *parent = nullptr);

    /// Switches the loop-back off, deselects the memory and sets the clock.
    static QByteArray setUp();
    static QByteArray select();
    static QByteArray deselect();
    /// Makes the selected memory give the byte at \a address.
    static QByteArray readByte(quint16 address);
};
