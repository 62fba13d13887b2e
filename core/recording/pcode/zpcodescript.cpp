#include "core/recording/pcode/zpcodescript.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/pcode/pcodeassembler_p.h"
#include "core/recording/pcode/pcodedisassembler_p.h"
#include "core/recording/pcode/pcodetoken_p.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <limits>

static_assert(ZPcodeScript::TokenBufferSize == Pcode::Token::MaxLength + 2);

ZPcodeScript::ZPcodeScript(const QString &text)
    : m_text(text)
{
}

QByteArray ZPcodeScript::assemble()
{
    const QByteArray source = m_text.toLatin1();
    const Pcode::Assembly assembly = Pcode::assemble(source.constData());
    m_errorPosition = assembly.errorPosition;
    return assembly.code;
}

QString ZPcodeScript::joinedConstantText() const
{
    static const QRegularExpression joined(QStringLiteral("\\bLDCONST\\s+(-?\\d+),(\\d+)(?![0-9A-Za-z_.])"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (int number = 0; number < lines.size(); ++number) {
        // What a string holds, and a comment, are no constants.
        QString code;
        bool inString = false;
        const QString &line = lines.at(number);
        for (int i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('"'))
                inString = !inString;
            else if (!inString && line.midRef(i, 2) == QLatin1String("//"))
                break;
            code += inString ? QLatin1Char(' ') : line.at(i);
        }
        const QRegularExpressionMatch match = joined.match(code);
        if (!match.hasMatch())
            continue;
        const QString exponent = match.captured(1);
        const QString mantissa = match.captured(2);
        //: %1 is the exponent and %2 the mantissa as written, such as "12" and "5"; %3 is a line number.
        return QCoreApplication::translate("ZPcodeScript",
                                           "\"LDCONST %1,%2\" in line %3 reads as %2 × 10^%1: a decimal point is "
                                           "written \"%1.%2\", and an exponent and its mantissa with a blank between "
                                           "them, \"%1, %2\".")
            .arg(exponent, mantissa, QString::number(number + 1));
    }
    return {};
}

QString ZPcodeScript::repeatedLabelText() const
{
    const QByteArray source = m_text.toLatin1();
    const Pcode::Assembly assembly = Pcode::assemble(source.constData());
    if (assembly.repeatedLabel.isEmpty())
        return {};
    const auto lineAt = [&source](int position) { return QString::number(source.left(position).count('\n') + 1); };
    //: %1 is a label as written, such as "wait"; %2 and %3 are line numbers.
    return QCoreApplication::translate("ZPcodeScript",
                                       "The label \"%1\" is defined in line %2 and again in line %3: every jump to it "
                                       "goes to the last.")
        .arg(QString::fromLatin1(assembly.repeatedLabel), lineAt(assembly.firstDefinition),
             lineAt(assembly.secondDefinition));
}

ZPcodeScript ZPcodeScript::disassemble(const QByteArray &code)
{
    const Pcode::Listing listing = Pcode::disassemble(code);
    ZPcodeScript script(listing.text);
    script.m_errorPosition = listing.errorPosition;
    return script;
}

const op_code *ZPcodeScript::findopcode(const char *mnemonic)
{
    for (const op_code &row : OpCodeTable) {
        if (qstricmp(row.mnemonic, mnemonic) == 0)
            return &row;
    }
    return nullptr;
}

const op_code *ZPcodeScript::findopcode(int opcode, int acceptUnknown)
{
    const op_code *const bad = &OpCodeTable[OpCodeCount - 1];
    const op_code *row = std::find_if(OpCodeTable, bad, [opcode](const op_code &op) { return op.opcode == opcode; });
    if (row != bad || acceptUnknown)
        return row;

    // Q_FUNC_INFO would spell the signature in the compiler's own way.
    qCDebug(lcRecording, "%s: op 0x%0X code undefined!", "static struct op_code *ZPcodeScript::findopcode(int, int)",
            unsigned(opcode));
    return nullptr;
}

QString ZPcodeScript::chartohex(unsigned char value)
{
    return QString::asprintf("%02X", value);
}

int ZPcodeScript::compreadtoken(const char *text, int mode, char *token, int *number)
{
    const Pcode::Token read = Pcode::readToken(text ? text : "", mode);
    if (read.kind == Pcode::Token::End)
        return 0;
    if (read.kind == Pcode::Token::Error)
        return -1;

    if (token)
        std::fill_n(std::copy(read.text.cbegin(), read.text.cend(), token), 2, '\0');
    if (number && read.kind == Pcode::Token::Fraction)
        *number = 0;
    if (number && read.kind == Pcode::Token::Integer)
        *number = int(std::clamp<double>(read.value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return read.consumed;
}
