#include "core/recording/pcode/pcodetoken_p.h"

#include "core/recording/pcode/zpcodescript.h"

#include <algorithm>

namespace Pcode {
namespace {

constexpr std::string_view Separators = " ,\t\r\n";
constexpr std::string_view CommentStart = "//";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isHexLetter(char c)
{
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

char charAt(std::string_view text, size_t position)
{
    return position < text.size() ? text[position] : '\0';
}

bool isCommentAt(std::string_view text, size_t position)
{
    return text.substr(position, CommentStart.size()) == CommentStart;
}

/// The position of the first character that is neither a separator nor part of a comment, or npos.
size_t skipBlanks(std::string_view text)
{
    size_t position = text.find_first_not_of(Separators);
    while (position != std::string_view::npos && isCommentAt(text, position))
        position = text.find_first_not_of(Separators, text.find('\n', position));
    return position;
}

Token makeToken(Token::Kind kind, std::string_view text, size_t consumed)
{
    return {kind, QByteArray(text.data(), int(text.size())), int(consumed)};
}

Token readString(std::string_view text)
{
    const size_t closingQuote = text.find('"', 1);
    if (closingQuote == std::string_view::npos)
        return {Token::Error};
    return makeToken(Token::String, text.substr(1, closingQuote - 1), closingQuote + 1);
}

size_t wordLength(std::string_view text)
{
    bool hasPoint = false;
    size_t length = 0;
    for (; length < text.size() && !isCommentAt(text, length); ++length) {
        const char c = text[length];
        if (c == '.' && !hasPoint)
            hasPoint = true;
        else if (!isLetter(c) && !isDigit(c) && c != '-' && c != '_' && c != '/')
            break;
    }
    return length;
}

/// The length of the start of @p word that is made of a sign, hexadecimal digits and a point.
size_t numeralLength(std::string_view word)
{
    size_t length = charAt(word, 0) == '-' ? 1 : 0;
    while (length < word.size() && (isDigit(word[length]) || isHexLetter(word[length]) || word[length] == '.'))
        ++length;
    return length;
}

/// Reads the digits of @p numeral in @p base and passes over its sign and point.
double digitsValue(std::string_view numeral, int base)
{
    double value = 0.0;
    for (const char c : numeral) {
        if (isDigit(c))
            value = value * base + (c - '0');
        else if (isHexLetter(c))
            value = value * base + (c - (c >= 'a' ? 'a' : 'A') + 10);
    }
    return value;
}

Token makeNumber(std::string_view numeral, bool hasHexSuffix)
{
    const size_t point = numeral.find('.');
    const bool isFraction = point != std::string_view::npos;
    const bool hasHexLetter = std::any_of(numeral.begin(), numeral.end(), isHexLetter);
    const bool hasDigit = hasHexLetter || std::any_of(numeral.begin(), numeral.end(), isDigit);

    Token number = makeToken(isFraction ? Token::Fraction : Token::Integer, numeral, numeral.size() + hasHexSuffix);
    // ADD is the one mnemonic that could be taken for a number.
    if (!hasDigit || (isFraction && hasHexLetter) || qstricmp(number.text.constData(), "ADD") == 0)
        return {Token::Error};

    if (!isFraction && (hasHexLetter || hasHexSuffix)) {
        number.value = digitsValue(numeral, 16);
        number.hexadecimal = true;
    } else {
        number.value = numeral.front() == '-' ? -digitsValue(numeral, 10) : digitsValue(numeral, 10);
        number.decimals = isFraction ? int(numeral.size() - point - 1) : 0;
    }
    return number;
}

Token readUnquoted(std::string_view text, int mode)
{
    const std::string_view word = text.substr(0, wordLength(text));
    const bool hasColon = charAt(text, word.size()) == ':';

    if (mode & ZPcodeScript::NumberToken) {
        const std::string_view numeral = word.substr(0, numeralLength(word));
        const char next = charAt(word, numeral.size());
        if ((next == 'h' || next == 'H') && !isLetter(charAt(word, numeral.size() + 1)))
            return makeNumber(numeral, true);
        if (!word.empty() && numeral == word && !hasColon)
            return makeNumber(numeral, false);
    }
    if (hasColon)
        return makeToken(Token::Label, text.substr(0, word.size() + 1), word.size() + 1);
    if (word == ".")
        return {Token::Error};
    return makeToken(word.empty() ? Token::Empty : Token::Word, word, word.size());
}

bool isAllowed(Token::Kind kind, int mode)
{
    switch (kind) {
    case Token::Word:
        return mode != ZPcodeScript::NumberToken && mode != ZPcodeScript::LabelToken
            && mode != ZPcodeScript::StringToken;
    case Token::Label:
        return mode & ZPcodeScript::LabelToken;
    case Token::String:
        return mode & ZPcodeScript::StringToken;
    default:
        return kind != Token::Error;
    }
}

} // namespace

Token readToken(std::string_view text, int mode)
{
    const size_t start = skipBlanks(text);
    if (start == std::string_view::npos)
        return {Token::End};

    text.remove_prefix(start);
    Token token = text.front() == '"' ? readString(text) : readUnquoted(text, mode);
    token.consumed += int(start);
    if (token.consumed == 0 || token.text.size() > Token::MaxLength || !isAllowed(token.kind, mode))
        return {Token::Error};
    return token;
}

} // namespace Pcode
