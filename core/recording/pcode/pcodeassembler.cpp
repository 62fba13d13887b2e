#include "core/recording/pcode/pcodeassembler_p.h"

#include "core/device/zvariables.h"
#include "core/recording/pcode/pcodetoken_p.h"
#include "core/recording/pcode/zpcodescript.h"

#include <QHash>
#include <QMap>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Pcode {
namespace {

constexpr int MaxTokenLength = 254;
constexpr int ItemMode = ZPcodeScript::WordToken | ZPcodeScript::LabelToken;

struct Range
{
    int lowest;
    int highest;

    bool contains(double value) const { return value >= lowest && value <= highest; }
};

constexpr Range UnsignedByte = {0, 255};
constexpr Range SignedByte = {-128, 127};
constexpr Range AnyWord = {-32768, 65535}; // Signed or unsigned: the instruction decides.
// A constant's mantissa is read as a signed word, as a listing reads it: 65535 would be -1.
constexpr Range Mantissa = {-32768, 32767};

struct Constant
{
    int mantissa;
    int exponent;
};

/// Drops digits of @p number until its mantissa fits a signed word, each raising the exponent, and keeps the rest as
/// they stand. Divided in float arithmetic, 12345000000 was 12344999936, and its mantissa 12344: a listing of byte code
/// assembled again gave another constant.
Constant scaledConstant(const Token &number)
{
    QByteArray digits;
    if (number.hexadecimal) {
        digits = QByteArray::number(std::abs(number.value), 'f', 0);
    } else {
        for (const char c : number.text) {
            if (c >= '0' && c <= '9')
                digits += c;
        }
    }
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove(0, 1);

    // The mantissa is the number as it stands divided by 10 for each digit dropped, cut to a whole number.
    const bool negative = number.value < 0;
    const qint64 largest = negative ? -qint64(Mantissa.lowest) : qint64(Mantissa.highest);
    constexpr int LongestMantissa = 5;
    for (int kept = int(std::min<qsizetype>(digits.size(), LongestMantissa)); kept > 0; --kept) {
        const qint64 mantissa = digits.left(kept).toLongLong();
        const bool restIsZero = digits.mid(kept).count('0') == digits.size() - kept;
        if (mantissa < largest || (mantissa == largest && restIsZero))
            return {int(negative ? -mantissa : mantissa), int(digits.size()) - kept - number.decimals};
    }
    return {0, int(digits.size()) - number.decimals};
}

/// The id that @p token stands for in the list of a SETUP: a label that names a variable or begins with its number.
std::optional<double> setupVariable(const Token &token)
{
    if (token.kind != Token::Label)
        return std::nullopt;

    const QByteArray name = token.text.chopped(1);
    if (const device_variable_desc *variable = find_vardesc(name.constData()))
        return variable->id;

    const int digitCount = int(std::string_view(token.text.constData()).find_first_not_of("0123456789"));
    if (digitCount == 0)
        return std::nullopt;
    return name.left(digitCount).toDouble();
}

/// One run over a source text. A function that fails leaves the read position where the error is to be shown.
class Assembler
{
public:
    explicit Assembler(std::string_view source)
        : m_source(source)
    {
    }

    Assembly run();

private:
    struct Reference
    {
        QByteArray label;
        op_code::JumpKind kind;
        int instructionOffset;
        int sourcePosition;
    };

    Token peek(int mode) const;
    Token take(int mode);
    std::optional<Token> takeOperand(int mode);
    std::optional<int> takeInteger(Range range);

    bool assembleItems();
    bool assembleInstruction(const op_code &instruction);
    bool assembleJump(op_code::JumpKind kind);
    bool assembleVariable();
    bool assembleConstant();
    bool assembleSetup();
    bool assemblePlainOperands(const op_code &instruction);
    bool assembleWord();
    bool assembleString();
    bool resolve(const Reference &reference);

    void setOperandByte(int value) { m_code[m_instructionOffset] = char(value); }
    void appendWord(int value) { m_code.append(char(value)).append(char(quint16(value) >> 8)); }

    std::string_view m_source;
    int m_position = 0;
    QByteArray m_code;
    int m_instructionOffset = 0;
    QHash<QByteArray, int> m_labelOffsets;   // By lower-case name.
    QHash<QByteArray, int> m_labelPositions; // By lower-case name: where its first definition ends in the source.
    Assembly m_assembly;
    QVector<Reference> m_references;
};

Assembly Assembler::run()
{
    if (!assembleItems()) {
        m_assembly.errorPosition = m_position;
        return m_assembly;
    }

    for (const Reference &reference : qAsConst(m_references)) {
        if (!resolve(reference)) {
            m_assembly.errorPosition = reference.sourcePosition;
            return m_assembly;
        }
    }
    m_assembly.code = m_code;
    return m_assembly;
}

Token Assembler::peek(int mode) const
{
    Token token = readToken(m_source.substr(size_t(m_position)), mode);
    return token.text.size() > MaxTokenLength ? Token{Token::Error} : token;
}

/// Consumes the next token that has a text. The end and an error consume nothing.
Token Assembler::take(int mode)
{
    Token token;
    do {
        token = peek(mode);
        m_position += token.consumed;
    } while (token.consumed > 0 && token.text.isEmpty());
    return token;
}

std::optional<Token> Assembler::takeOperand(int mode)
{
    Token token = take(mode);
    if (token.kind == Token::End || token.kind == Token::Error)
        return std::nullopt;
    return token;
}

std::optional<int> Assembler::takeInteger(Range range)
{
    const Token token = take(ZPcodeScript::NumberToken);
    if (token.kind != Token::Integer || !range.contains(token.value))
        return std::nullopt;
    return int(token.value);
}

bool Assembler::assembleItems()
{
    for (Token item = take(ItemMode); item.kind != Token::End; item = take(ItemMode)) {
        if (item.kind == Token::Error)
            return false;
        if (item.kind == Token::Label) {
            const QByteArray name = item.text.chopped(1);
            // A block copied with its label makes every jump to it go to the copy.
            if (const auto first = m_labelPositions.constFind(name.toLower());
                first != m_labelPositions.cend() && m_assembly.repeatedLabel.isEmpty())
                m_assembly = {{}, 0, name, *first, m_position};
            m_labelPositions.insert(name.toLower(), m_position);
            m_labelOffsets.insert(name.toLower(), m_code.size());
            continue;
        }
        const op_code *instruction = ZPcodeScript::findopcode(item.text.constData());
        if (!instruction || !assembleInstruction(*instruction))
            return false;
    }
    return true;
}

bool Assembler::assembleInstruction(const op_code &instruction)
{
    m_instructionOffset = m_code.size();
    m_code.append('\0').append(char(instruction.opcode));

    if (instruction.jumpKind != op_code::NoJump)
        return assembleJump(instruction.jumpKind);

    switch (instruction.opcode) {
    case op_code::LoadSetting:
    case op_code::StoreSetting:
        return assembleVariable();
    case op_code::LoadConstant:
        return assembleConstant();
    case op_code::Setup:
        return assembleSetup();
    default:
        return assemblePlainOperands(instruction);
    }
}

bool Assembler::assembleJump(op_code::JumpKind kind)
{
    const std::optional<Token> target = takeOperand(ZPcodeScript::WordToken);
    if (!target)
        return false;

    m_references.append({target->text.toLower(), kind, m_instructionOffset, m_position});
    if (kind == op_code::AbsoluteJump)
        appendWord(0);
    return true;
}

bool Assembler::assembleVariable()
{
    const std::optional<Token> operand = takeOperand(ZPcodeScript::NumberToken | ZPcodeScript::StringToken);
    if (!operand)
        return false;

    if (const device_variable_desc *variable = find_vardesc(operand->text.constData()))
        setOperandByte(variable->id);
    else if (operand->kind == Token::Integer && UnsignedByte.contains(operand->value))
        setOperandByte(int(operand->value));
    else
        return false;
    return true;
}

bool Assembler::assembleConstant()
{
    const std::optional<Token> first = takeOperand(ZPcodeScript::NumberToken);
    if (!first)
        return false;

    const bool isExponent = first->kind == Token::Integer && peek(ZPcodeScript::NumberToken).isNumber();
    if (isExponent) {
        if (!SignedByte.contains(first->value))
            return false;
        setOperandByte(int(first->value));
        const std::optional<int> mantissa = takeInteger(Mantissa);
        if (mantissa)
            appendWord(*mantissa);
        return mantissa.has_value();
    }

    const Constant constant = scaledConstant(*first);
    if (!SignedByte.contains(constant.exponent))
        return false;
    setOperandByte(constant.exponent);
    appendWord(constant.mantissa);
    return true;
}

bool Assembler::assembleSetup()
{
    QMap<int, int> values; // By variable id.
    while (const std::optional<double> variable = setupVariable(peek(ItemMode))) {
        take(ItemMode);
        if (!UnsignedByte.contains(*variable) || values.contains(int(*variable)))
            return false;

        int &slot = values[int(*variable)];
        if (values.lastKey() - values.firstKey() >= op_code::SetupRange)
            return false;

        const std::optional<int> value = takeInteger(AnyWord);
        if (!value)
            return false;
        slot = *value;
    }
    if (values.isEmpty())
        return false;

    int mask = 0;
    for (auto id = values.keyBegin(); id != values.keyEnd(); ++id)
        mask |= 1 << (*id - values.firstKey());

    setOperandByte(values.firstKey());
    appendWord(mask);
    for (const int value : qAsConst(values))
        appendWord(value);
    return true;
}

bool Assembler::assemblePlainOperands(const op_code &instruction)
{
    if (instruction.byteOperands > 0) {
        const std::optional<int> value = takeInteger(UnsignedByte);
        if (!value)
            return false;
        setOperandByte(*value);
    }
    for (int i = 0; i < instruction.wordOperands; ++i) {
        if (!(i == instruction.stringOperand ? assembleString() : assembleWord()))
            return false;
    }
    return true;
}

bool Assembler::assembleWord()
{
    const std::optional<int> value = takeInteger(AnyWord);
    if (value)
        appendWord(*value);
    return value.has_value();
}

bool Assembler::assembleString()
{
    const std::optional<Token> string = takeOperand(ZPcodeScript::StringToken);
    if (!string)
        return false;

    // Two characters to a word, the first in the high byte. A low byte of 0 ends the string.
    const QByteArray padded = string->text + QByteArray(2, '\0');
    for (int i = 0; i <= string->text.size(); i += 2)
        m_code.append(padded[i + 1]).append(padded[i]);
    return true;
}

bool Assembler::resolve(const Reference &reference)
{
    const auto label = m_labelOffsets.constFind(reference.label);
    if (label == m_labelOffsets.cend())
        return false;

    const int afterOpcode = reference.instructionOffset + op_code::WordSize;
    if (reference.kind == op_code::RelativeJump) {
        const int distance = (*label - afterOpcode) / op_code::WordSize;
        m_code[reference.instructionOffset] = char(distance);
        return SignedByte.contains(distance);
    }

    const int address = *label / op_code::WordSize;
    qToLittleEndian(quint16(address), m_code.data() + afterOpcode);
    return AnyWord.contains(address);
}

} // namespace

Assembly assemble(std::string_view source)
{
    return Assembler(source).run();
}

} // namespace Pcode
