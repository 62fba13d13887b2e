#include "core/recording/pcode/zpcodescript.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/pcode/pcodeassembler_p.h"
#include "core/recording/pcode/pcodedisassembler_p.h"
#include "core/recording/pcode/pcodetoken_p.h"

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
