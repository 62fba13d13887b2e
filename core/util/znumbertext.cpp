/*
 * Writes and reads numbers with the standard library's to_chars and from_chars, or with QByteArray
 * where their floating-point forms are lacking. Writing appends to the caller's array and leaves
 * what stands there before alone. Reading works on a view that shrinks from the front: white space
 * and a plus sign go first, then the number, and what remains tells whether the text held anything
 * else.
 */
#include "core/util/znumbertext.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {

// Room on the stack for the usual number. A longer one, such as 1e300 in fixed notation, makes
// to_chars fail, and appendDigits() falls back to QByteArray::number.
constexpr int LongestNumber = 32;
constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

void skipWhiteSpace(std::string_view &text)
{
    // The search gives npos for a text that is empty or all white space; the minimum turns that
    // into its whole length.
    text.remove_prefix(std::min(text.find_first_not_of(WhiteSpace), text.size()));
}

// Older Apple libraries lack the floating-point forms of to_chars and from_chars.
#ifdef __cpp_lib_to_chars

void appendDigits(QByteArray &text, double value, char format, int digits)
{
    char buffer[LongestNumber];
    const auto notation = format == 'f' ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value, notation, digits);
    if (result.ec == std::errc())
        text.append(buffer, int(result.ptr - buffer));
    else
        text += QByteArray::number(value, format, digits);
}

std::optional<double> takeDigits(std::string_view &text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    text.remove_prefix(size_t(result.ptr - text.data()));
    return value;
}

#else

void appendDigits(QByteArray &text, double value, char format, int digits)
{
    text += QByteArray::number(value, format, digits);
}

std::optional<double> takeDigits(std::string_view &text)
{
    // Takes the longest run of characters that a number may have and shortens it until it parses:
    // "12-3" fails, "12-" fails, "12" is taken.
    for (size_t length = std::min(text.find_first_not_of("0123456789+-.eEnNaAiIfF"), text.size()); length; --length) {
        bool ok = false;
        const double value = QByteArray(text.data(), int(length)).toDouble(&ok);
        if (ok) {
            text.remove_prefix(length);
            return value;
        }
    }
    return std::nullopt;
}

#endif

void appendNumber(QByteArray &text, double value, char format, int digits)
{
    // Neither NaN nor zero is written with a sign.
    if (std::isnan(value))
        text += "nan";
    else
        appendDigits(text, value == 0 ? 0.0 : value, format, digits);
}

std::optional<double> takeNumber(std::string_view &text)
{
    skipWhiteSpace(text);
    // from_chars accepts no leading plus, so it is dropped here. In "+-5" it stays, so that the
    // text is refused and not read as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    return takeDigits(text);
}

} // namespace

namespace ZNumberText {

void append(QByteArray &text, double value, int significantDigits)
{
    appendNumber(text, value, 'g', significantDigits);
}

void appendFixed(QByteArray &text, double value, int decimals)
{
    appendNumber(text, value, 'f', decimals);
}

void appendTrimmedFixed(QByteArray &text, double value, int decimals)
{
    const int start = text.size();
    appendFixed(text, value, decimals);
    // Zeros are dropped only behind a point, or 100 without decimals would become "1". The search
    // begins at start because the array may hold earlier numbers with points.
    if (text.indexOf('.', start) >= 0) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A small negative value can round to "-0.0000", which the trimming has cut to "-0".
    if (text.mid(start) == "-0")
        text.remove(start, 1);
}

int fixedDecimals(double value, int decimals, int significantDigits)
{
    if (value == 0.0 || !std::isfinite(value))
        return decimals;
    // The power of ten of the first significant digit. For 0.00025 and 3 digits it is -4, which
    // gives 3 - 1 + 4 = 6 decimals: "0.000250". Zero has no logarithm, hence the test above.
    const int exponent = int(std::floor(std::log10(std::abs(value))));
    return std::max(decimals, significantDigits - 1 - exponent);
}

void appendInteger(QByteArray &text, qint64 value)
{
    char buffer[LongestNumber];
    // The longest qint64 takes 20 characters with its sign, so this cannot fail.
    text.append(buffer, int(std::to_chars(std::begin(buffer), std::end(buffer), value).ptr - buffer));
}

std::optional<double> toDouble(std::string_view text)
{
    const std::optional<double> value = takeNumber(text);
    skipWhiteSpace(text);
    return text.empty() ? value : std::nullopt;
}

std::optional<double> toDouble(QStringView text)
{
    QVarLengthArray<char, LongestNumber> latin1(int(text.size()));
    // A character outside Latin-1 becomes 0, which is part of no number, so the text is refused.
    std::transform(text.begin(), text.end(), latin1.begin(), [](QChar c) { return c.toLatin1(); });
    return toDouble(std::string_view(latin1.constData(), size_t(latin1.size())));
}

std::optional<double> toFinite(QStringView text)
{
    const std::optional<double> value = toDouble(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<double> toFiniteWithAnyDecimalMark(QStringView text)
{
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return toFinite(text);
    const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
    // In "1.234,5" the comma comes last: the point is dropped as a group mark and "1234.5" is
    // read. In "1,2,3" the first comma is neither the decimal nor the group mark, so there is no
    // number. A single comma is a decimal one: "1,234" is 1.234.
    const qsizetype decimalAt = std::max(comma, point);
    const QChar groupMark = comma > point ? QLatin1Char('.') : QLatin1Char(',');

    QVarLengthArray<QChar, LongestNumber> plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool isMark = c == QLatin1Char(',') || c == QLatin1Char('.');
        if (i == decimalAt)
            plain.append(QLatin1Char('.'));
        else if (!isMark)
            plain.append(c);
        else if (c != groupMark)
            return std::nullopt;
    }
    return toFinite(QStringView(plain.constData(), plain.size()));
}

std::optional<double> leadingNumber(std::string_view text)
{
    return takeNumber(text);
}

} // namespace ZNumberText
