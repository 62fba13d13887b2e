#pragma once

#include "core/recording/pcode/opcodetable.h"
#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QString>

/// The text of a program for the analyser's P-code interpreter, and its translation to and from byte code.
///
/// The language is described in docs/pcode.md. Strings are stored as Latin-1.
class ZMARVILOX_EXPORT ZPcodeScript
{
public:
    /// The bits of the mode of compreadtoken(). Words are accepted in every mode but one of the other bits alone.
    enum TokenMode { WordToken = 1, NumberToken = 2, LabelToken = 4, StringToken = 8 };

    /// The size of a buffer that holds any token of compreadtoken().
    static constexpr int TokenBufferSize = 258;

    ZPcodeScript() = default;
    explicit ZPcodeScript(const QString &text);

    QString text() const { return m_text; }

    /// 0 on success. After a failed assemble(), the index of the character where it stopped (which can be 0 too:
    /// the empty result tells). Negative for a script from a failed disassemble().
    int errorPosition() const { return m_errorPosition; }

    /// The byte code of text(); empty if the text has an error or no instruction.
    QByteArray assemble();

    /// A sentence on the first LDCONST of text() whose two numbers are joined by a comma alone, as "12,5" written with
    /// a decimal comma for 12.5: commas separate tokens, so it is the exponent 12 and the mantissa 5, 5 × 10^12, which
    /// assembles without an error. Empty where there is none.
    QString joinedConstantText() const;
    /// A sentence on the first label of text() that is defined twice, as where a block was copied with its label: the
    /// last definition counts, so that every jump to it goes there, which assembles without an error. Empty where
    /// there is none.
    QString repeatedLabelText() const;

    /// The listing of @p code. If decoding fails, the listing goes as far as it came and has no label lines.
    static ZPcodeScript disassemble(const QByteArray &code);

    /// The row with this @p mnemonic in any letter case, or null.
    static const op_code *findopcode(const char *mnemonic);

    /// The row of @p opcode. An unknown one gives the op_code::Bad row if @p acceptUnknown is not 0, otherwise null.
    static const op_code *findopcode(int opcode, int acceptUnknown);

    /// Two upper-case hexadecimal digits.
    static QString chartohex(unsigned char value);

    /// Reads the first token of @p text that the TokenMode bits in @p mode allow.
    ///
    /// @p token receives its text and two zero bytes, @p number its value if it is a number; both may be null.
    /// Returns the number of bytes consumed, 0 if there are only separators and comments, and -1 on an error.
    static int compreadtoken(const char *text, int mode, char *token, int *number);

private:
    QString m_text;
    int m_errorPosition = 0;
};
