#include "core/device/usb/chip25lc640a.h"

namespace {

// Data moves with its most significant bit first, out on the falling and in on the rising edge.
enum MpsseCommand : quint8 {
    SendBytes = 0x11,    ///< u16 count - 1, the bytes
    ReceiveBytes = 0x20, ///< u16 count - 1
    SetLowPins = 0x80,   ///< u8 levels, u8 which are outputs
    LoopBackOff = 0x85,
    SetClockDivisor = 0x86, ///< u16 divisor
};

constexpr quint8 ClockPin = 0x01;
constexpr quint8 DataOutPin = 0x02;
/// Low while the memory is selected.
constexpr quint8 ChipSelectPin = 0x08;
constexpr quint8 OutputPins = ClockPin | DataOutPin | ChipSelectPin;
constexpr quint8 ClockDivisor = 100;

QByteArray bytes(std::initializer_list<quint8> values)
{
    return {reinterpret_cast<const char *>(values.begin()), int(values.size())};
}

QByteArray sendByte(quint8 value)
{
    return bytes({SendBytes, 0, 0, value});
}

} // namespace

Chip25LC640A::Chip25LC640A(QObject *parent)
    : QObject(parent)
{
}

QByteArray Chip25LC640A::setUp()
{
    return bytes({LoopBackOff}) + deselect() + bytes({SetClockDivisor, ClockDivisor, 0});
}

QByteArray Chip25LC640A::select()
{
    return bytes({SetLowPins, 0, OutputPins});
}

QByteArray Chip25LC640A::deselect()
{
    return bytes({SetLowPins, ChipSelectPin, OutputPins});
}

QByteArray Chip25LC640A::readByte(quint16 address)
{
    return sendByte(READ) + sendByte(quint8(address >> 8)) + sendByte(quint8(address)) + bytes({ReceiveBytes, 0, 0});
}

#include "moc_chip25lc640a.cpp"
