#pragma once

#include <QByteArray>

#include <string_view>

namespace Pcode {

struct Token
{
    enum Kind {
        End,   ///< Only separators and comments are left.
        Error, ///< Malformed, or not allowed in the mode.
        Empty, ///< Separators, followed by a character that cannot begin a token.
        Word,
        Label,
        String,
        Integer,
        Fraction, ///< A number with a decimal point.
    };

    static constexpr int MaxLength = 256;

    bool isNumber() const { return kind == Integer || kind == Fraction; }

    Kind kind = Error;
    QByteArray text = {}; ///< A label with its colon, a string without its quotes, a number without its 'h'.
    int consumed = 0;     ///< Includes the separators and comments in front.
    double value = 0.0;   ///< Of a number, leaving out its decimal point.
    int decimals = 0;     ///< The number of digits after the decimal point.
    bool hexadecimal = false;
};

/// Reads the first token of @p text. @p mode is a combination of ZPcodeScript::TokenMode bits.
Token readToken(std::string_view text, int mode);

} // namespace Pcode
