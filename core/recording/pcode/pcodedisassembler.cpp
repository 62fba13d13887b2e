#include "core/recording/pcode/pcodedisassembler_p.h"

#include "core/device/zvariables.h"
#include "core/recording/pcode/zpcodescript.h"

#include <QHash>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace Pcode {
namespace {

const QLatin1String LineEnd("\r\n");

QString variableName(int id, const QString &fallback)
{
    const device_variable_desc *variable = find_vardesc(vid_t(id));
    return variable ? QString::fromLatin1(variable->name) : fallback;
}

QString byteText(quint8 value)
{
    return ZPcodeScript::chartohex(value) + QLatin1Char('h');
}

QString wordText(quint16 value)
{
    return ZPcodeScript::chartohex(quint8(value >> 8)) + byteText(quint8(value));
}

QString constantText(qint16 mantissa, qint8 exponent)
{
    // Written with the digits of the float, 12345 × 10^6 would read 12344999936, which assembles to 12344 × 10^6.
    if (exponent > 0)
        return mantissa == 0 ? QStringLiteral("0") : QString::number(mantissa) + QString(exponent, QLatin1Char('0'));
    const auto value = float(std::pow(10.0, exponent) * mantissa);
    return QString::number(value, 'f', std::max(0, -exponent));
}

/// One run over a piece of byte code.
class Disassembler
{
public:
    explicit Disassembler(const QByteArray &code)
        : m_code(code)
    {
    }

    Listing run();

private:
    enum Result { Decoded, Undecodable, JumpBeforeStart };

    struct Line
    {
        int offset;
        QString text;
    };

    bool hasWords(int count) const { return (m_code.size() - m_position) / op_code::WordSize >= count; }
    quint16 takeWord();
    void write(const QString &text) { m_lines.last().text += text; }
    void writeOperand(const QString &text) { write(QLatin1Char(' ') + text); }

    Result decodeInstruction();
    Result decodeJump(const op_code &instruction, qint8 distance);
    Result decodeSetup(quint8 firstId);
    Result decodePlainOperands(const op_code &instruction, quint8 operandByte);
    Result decodeString();
    QString labelFor(int target, bool isCall);

    QString completeListing() const;
    Listing failedListing(Result failure) const;

    const QByteArray m_code;
    int m_position = 0;
    QVector<Line> m_lines;
    QHash<int, QString> m_labels; // By offset.
    int m_nextLabel = 1;
    int m_nextProgram = 0;
};

Listing Disassembler::run()
{
    while (m_position < m_code.size()) {
        m_lines.append(Line{m_position, {}});
        if (const Result result = decodeInstruction(); result != Decoded)
            return failedListing(result);
        write(LineEnd);
    }
    return {completeListing(), 0};
}

quint16 Disassembler::takeWord()
{
    const auto word = qFromLittleEndian<quint16>(m_code.constData() + m_position);
    m_position += op_code::WordSize;
    return word;
}

Disassembler::Result Disassembler::decodeInstruction()
{
    if (!hasWords(1))
        return Undecodable;

    const quint16 head = takeWord();
    const auto operandByte = quint8(head);
    const op_code &instruction = *ZPcodeScript::findopcode(head >> 8, true);
    writeOperand(QString::fromLatin1(instruction.mnemonic));

    if (instruction.jumpKind != op_code::NoJump)
        return decodeJump(instruction, qint8(operandByte));

    switch (instruction.opcode) {
    case op_code::LoadSetting:
    case op_code::StoreSetting:
        writeOperand(variableName(operandByte, byteText(operandByte)));
        return Decoded;
    case op_code::LoadConstant:
        if (!hasWords(1))
            return Undecodable;
        writeOperand(constantText(qint16(takeWord()), qint8(operandByte)));
        return Decoded;
    case op_code::Setup:
        return decodeSetup(operandByte);
    case op_code::Bad:
        return Undecodable;
    default:
        return decodePlainOperands(instruction, operandByte);
    }
}

Disassembler::Result Disassembler::decodeJump(const op_code &instruction, qint8 distance)
{
    if (!hasWords(instruction.wordOperands))
        return Undecodable;

    const int target = instruction.jumpKind == op_code::AbsoluteJump ? takeWord() * op_code::WordSize
                                                                     : m_position + distance * op_code::WordSize;
    if (target < 0)
        return JumpBeforeStart;

    writeOperand(labelFor(target, instruction.opcode == op_code::Call));
    return Decoded;
}

Disassembler::Result Disassembler::decodeSetup(quint8 firstId)
{
    if (!hasWords(1))
        return Undecodable;

    const quint16 mask = takeWord();
    bool beginsLine = true;
    for (int bit = 0; bit < op_code::SetupRange; ++bit) {
        if (!(mask & (1 << bit)))
            continue;
        if (!hasWords(1))
            return Undecodable;

        if (beginsLine)
            write(LineEnd + QLatin1String("    "));
        beginsLine = !beginsLine;

        const int id = firstId + bit;
        writeOperand(variableName(id, QString::number(id)) + QLatin1Char(':') + QString::number(qint16(takeWord())));
    }
    return Decoded;
}

Disassembler::Result Disassembler::decodePlainOperands(const op_code &instruction, quint8 operandByte)
{
    if (instruction.byteOperands > 0)
        writeOperand(byteText(operandByte));
    if (!hasWords(instruction.wordOperands))
        return Undecodable;

    for (int i = 0; i < instruction.wordOperands; ++i) {
        write(QStringLiteral(","));
        // A string is always the last operand.
        if (i == instruction.stringOperand)
            return decodeString();
        writeOperand(wordText(takeWord()));
    }
    return Decoded;
}

Disassembler::Result Disassembler::decodeString()
{
    writeOperand(QStringLiteral("\""));
    while (hasWords(1)) {
        const quint16 word = takeWord();
        const QChar first(quint8(word >> 8));
        const QChar second(static_cast<quint8>(word));
        if (!first.isNull())
            write(first);
        if (second.isNull()) {
            write(QStringLiteral("\""));
            return Decoded;
        }
        write(second);
    }
    return Undecodable;
}

QString Disassembler::labelFor(int target, bool isCall)
{
    if (target >= m_code.size())
        return QStringLiteral("BAD-LABEL");

    QString &label = m_labels[target];
    if (label.isEmpty())
        label = isCall ? QStringLiteral("PROG-%1").arg(m_nextProgram++) : QStringLiteral("LABEL-%1").arg(m_nextLabel++);
    return label;
}

QString Disassembler::completeListing() const
{
    QString text;
    for (const Line &line : m_lines) {
        if (const auto label = m_labels.constFind(line.offset); label != m_labels.cend())
            text += *label + QLatin1Char(':') + LineEnd;
        text += line.text;
    }
    return text;
}

Listing Disassembler::failedListing(Result failure) const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text;

    const int offset = m_lines.last().offset;
    if (failure == JumpBeforeStart)
        return {text, -std::max(offset, 1)}; // 0 would mean success.
    return {text + LineEnd + QLatin1String("DECODING ERROR"), -(offset + op_code::WordSize)};
}

} // namespace

Listing disassemble(const QByteArray &code)
{
    return Disassembler(code).run();
}

} // namespace Pcode
