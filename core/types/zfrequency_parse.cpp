/*
 * Turns a typed frequency such as "1.5 MHz" into a ZFrequency. The constructor takes the unit from
 * the whole text and has scanNumber() find the number's extent, sign and decimal mark.
 * assembleDigits() then shifts the decimal point within the digits, while a number with an
 * exponent or in hexadecimal goes through exponentValue() as a double. isPlainText() stands apart:
 * the constructor does not call it and takes whatever digits it finds.
 */
#include "core/types/zfrequency.h"

#include "core/util/znumbertext.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace {

/// Sign, decimal separator, exponent and the end of the number are looked for in this many characters.
constexpr size_t ScanWindow = 18;

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr char toLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr bool isLetter(char c)
{
    return toLower(c) >= 'a' && toLower(c) <= 'z';
}

constexpr ZFrequency::Unit PlainUnits[] = {ZFrequency::Hz,  ZFrequency::kHz, ZFrequency::MHz,
                                           ZFrequency::GHz, ZFrequency::THz, ZFrequency::dHz};

ZFrequency::Unit unitStartingWith(char letter)
{
    using F = ZFrequency;
    for (const F::Unit unit : PlainUnits) {
        if (toLower(*F::suffixForUnit(unit)) == letter)
            return unit;
    }
    return F::AutoUnit;
}

/// The number at the start of a text, not yet converted.
struct NumberText
{
    std::string_view text;
    char decimalSeparator = '.';
    size_t decimalPosition = std::string_view::npos;
    int sign = 0; ///< Stays 0 when the text holds nothing but zeros.
    bool hasExponent = false;
};

char decimalSeparatorOf(std::string_view text)
{
    const size_t comma = text.find(',');
    const size_t point = text.find('.');
    if (comma == std::string_view::npos)
        return '.';
    // With both marks present, the one that first occurs later is the decimal mark and the other
    // groups digits: "1.234,5" gives ',' and "1,234.5" gives '.'.
    return point == std::string_view::npos || comma > point ? ',' : '.';
}

NumberText scanNumber(std::string_view text)
{
    NumberText number{text, decimalSeparatorOf(text)};
    bool started = false;
    for (size_t i = 0; i < std::min(text.size(), ScanWindow); ++i) {
        const char c = toLower(text[i]);
        // A space ends the number only after a digit or decimal mark, so leading spaces and one
        // behind the sign are passed over; "100 kHz" leaves "100".
        if (c == ' ' && started) {
            number.text = text.substr(0, i);
            break;
        }
        const bool isSeparator = c == number.decimalSeparator;
        started = started || isDigit(c) || isSeparator;
        number.hasExponent = number.hasExponent || c == 'e' || c == 'x';
        if (isSeparator)
            number.decimalPosition = std::min(number.decimalPosition, i);
        if (number.sign == 0 && (c == '+' || c == '-' || isSeparator || (isDigit(c) && c != '0')))
            number.sign = c == '-' ? -1 : 1;
    }
    return number;
}

std::optional<double> leadingHexNumber(const std::string &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?)0x([\da-f]*)\.?([\da-f]*)(?:p([+-]?\d+))?)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text.c_str()));
    if (!match.hasMatch())
        return std::nullopt;
    // The point is dropped and made up for in the exponent, four bits for each fraction digit:
    // "0x1.8p3" gives 0x18 = 24, times 2 to the power of 3 - 4, which is 12.
    const double mantissa = double((match.captured(2) + match.captured(3)).toULongLong(nullptr, 16));
    const double value = mantissa * std::exp2(match.captured(4).toDouble() - 4.0 * match.capturedLength(3));
    return match.captured(1) == QLatin1String("-") ? -value : value;
}

double exponentValue(const NumberText &number)
{
    std::string plain;
    for (const char c : number.text) {
        if (c == number.decimalSeparator)
            plain += '.';
        else if (c != '.' && c != ',')
            plain += c;
    }
    if (const std::optional<double> hex = leadingHexNumber(plain))
        return *hex;
    return ZNumberText::leadingNumber(plain).value_or(0.0);
}

std::string digitsOf(std::string_view text)
{
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), isDigit);
    return digits;
}

/// Applies the unit by moving the decimal point, so that no digit is lost or rounded.
ZFrequency assembleDigits(const NumberText &number, ZFrequency::Unit unit)
{
    // The leading zero gives the step for dHz a digit to move past, so the point cannot fall below
    // 0 even for ".5".
    std::string digits = '0' + digitsOf(number.text);
    size_t point = 1 + digitsOf(number.text.substr(0, number.decimalPosition)).size();
    if (unit == ZFrequency::dHz)
        --point;
    // Each factor of ten moves the point one place to the right: "1.5" with a factor of 1000 has
    // the digits "015" and goes from point 2 to 5; the padding below then makes "01500", read as
    // 1500.
    for (qint64 factor = ZFrequency::factorForUnit(unit); factor > 1; factor /= 10)
        ++point;
    digits.resize(std::max(digits.size(), point), '0');

    bool fits = false;
    const qint64 whole = QByteArray(digits.data(), int(point)).toLongLong(&fits);
    // Whole hertz stay an exact integer. A nonzero digit after the point, or a whole part too
    // large for qint64, takes the way through double.
    if (fits && digits.find_first_not_of('0', point) == std::string::npos)
        return ZFrequency(number.sign * whole, ZFrequency::Hz);
    const double hertz = ZNumberText::toDouble(digits.insert(point, 1, '.')).value_or(0.0);
    return ZFrequency(number.sign * hertz, ZFrequency::Hz);
}

} // namespace

ZFrequency::ZFrequency(const char *text)
{
    // The unit needs the full text, as scanNumber() cuts the number off at the space. A null text
    // counts as empty and gives 0 Hz.
    const Unit unit = unitForSuffix(text);
    const NumberText number = scanNumber(text ? text : "");
    *this = number.hasExponent ? ZFrequency(exponentValue(number), unit) : assembleDigits(number, unit);
}

ZFrequency::ZFrequency(const QString &text)
    : ZFrequency(text.toLatin1().constData())
{
}

bool ZFrequency::isPlainText(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    qsizetype numberEnd = trimmed.size();
    // Letters are taken from the end only, so the 'e' of "1e5" stays with the number, while "1e"
    // leaves an "e" that starts no unit and is refused.
    while (numberEnd > 0 && isLetter(trimmed[numberEnd - 1].toLatin1()))
        --numberEnd;
    if (const QStringView letters = trimmed.mid(numberEnd); !letters.isEmpty()) {
        const auto begins = [letters](Unit unit) {
            const QLatin1String suffix(suffixForUnit(unit));
            // The beginning of a suffix is enough. The size test comes first, as left() must not
            // be asked for more than the suffix has.
            return letters.size() <= suffix.size()
                && QStringView(letters).compare(suffix.left(int(letters.size())), Qt::CaseInsensitive) == 0;
        };
        if (std::none_of(std::begin(PlainUnits), std::end(PlainUnits), begins))
            return false;
    }
    return ZNumberText::toFiniteWithAnyDecimalMark(trimmed.left(numberEnd).trimmed()).has_value();
}

ZFrequency::Unit ZFrequency::unitForSuffix(const char *text)
{
    Unit candidate = AutoUnit;
    const char *expected = "";
    for (const char c : std::string_view(text ? text : "")) {
        const char letter = toLower(c);
        if (letter < 'a' || letter > 'z')
            continue;
        if (candidate == AutoUnit) {
            candidate = unitStartingWith(letter);
            expected = suffixForUnit(candidate);
        }
        // A letter that does not fit drops the candidate, and the next letter starts a new one. A
        // text that ends midway keeps it, so "5 k" is in kHz.
        if (letter != toLower(*expected))
            candidate = AutoUnit;
        else if (*++expected == '\0')
            break;
    }
    return candidate;
}
