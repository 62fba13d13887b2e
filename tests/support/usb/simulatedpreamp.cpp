#include "tests/support/usb/simulatedpreamp.h"

#include "core/device/zmakerconstants.h"

namespace {

enum Command : quint8 { SendByte = 0x11, ReceiveByte = 0x20, SetPins = 0x80, SetDivisor = 0x86 };

constexpr quint8 ChipSelectPin = 0x08;
constexpr quint8 ReadInstruction = 0x03;

int commandLength(quint8 command)
{
    if (command == SendByte)
        return 4;
    return command == ReceiveByte || command == SetPins || command == SetDivisor ? 3 : 1;
}

} // namespace

SimulatedPreamp::SimulatedPreamp(const QByteArray &content)
    : m_memory(content.leftJustified(MemorySize, '\xFF', true))
{
}

QByteArray SimulatedPreamp::exampleMemory()
{
    return QByteArray::fromHex("55 01 55 4142000000000000 55 000004d2 55 00000001  0064 000a 03  0a00 0a80 0b00");
}

FakeChipSetup SimulatedPreamp::chipSetup(const QString &serial)
{
    return {MakerConstants::PreampPid, serial, "Preamp KPRX4"};
}

void SimulatedPreamp::failAfter(int count)
{
    const auto guard = lock();
    m_bytesLeft = count;
}

void SimulatedPreamp::process(QByteArray &input)
{
    while (!input.isEmpty() && input.size() >= commandLength(quint8(input.front()))) {
        const QByteArray command = input.left(commandLength(quint8(input.front())));
        input.remove(0, command.size());
        execute(command);
    }
}

void SimulatedPreamp::execute(const QByteArray &command)
{
    const auto code = quint8(command.front());
    if (code == SetPins) {
        m_selected = (command.at(1) & ChipSelectPin) == 0;
        if (!m_selected)
            m_instruction.clear();
    } else if (code == SendByte && m_selected) {
        m_instruction << quint8(command.back());
    } else if (code == ReceiveByte && m_bytesLeft != 0) {
        m_bytesLeft -= m_bytesLeft > 0;
        const bool reading = m_instruction.size() == 3 && m_instruction[0] == ReadInstruction;
        send(QByteArray(1, reading ? m_memory.at((m_instruction[1] << 8 | m_instruction[2]) % MemorySize) : '\0'));
    }
}
