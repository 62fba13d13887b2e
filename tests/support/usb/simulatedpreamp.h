#pragma once

#include "tests/support/usb/fakeusbbus.h"
#include "tests/support/usb/simulatedperipheral.h"

#include <QVector>

/// A preamplifier: an SPI memory behind a chip in MPSSE mode.
class SimulatedPreamp : public SimulatedPeripheral
{
public:
    static constexpr int MemorySize = 8192;

    /// \a content is filled up with 0xFF, as in an erased memory.
    explicit SimulatedPreamp(const QByteArray &content = exampleMemory());

    /// Model "AB", serial number 1234, with 20, 21 and 22 dB at 10, 11 and 12 MHz.
    static QByteArray exampleMemory();
    static FakeChipSetup chipSetup(const QString &serial = QStringLiteral("PRE1"));

    /// Gives only \a count more bytes, and then none.
    void failAfter(int count);

protected:
    void process(QByteArray &input) override;

private:
    void execute(const QByteArray &command);

    const QByteArray m_memory;
    int m_bytesLeft = -1;
    bool m_selected = false;
    /// What the memory has been sent since it was selected.
    QVector<quint8> m_instruction;
};
