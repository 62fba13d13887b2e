/*
 * Turns frequencies into text for files, for display and for printf-style buffers. The display
 * texts of ranges and lists choose one unit from their highest frequency and leave the number to
 * the QString formatString(), which finds the decimals with decimalsNeeded(). The buffer version
 * first has checkFormat() parse and rebuild the caller's format, because snprintf() trusts its
 * format to match the arguments. toString() stands apart: it uses no unit or locale and works in
 * whole microhertz. firstTurnText() compares neighbours in a written sequence and quotes their
 * original texts.
 */
#include "core/types/zfrequency.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr int StoredDecimals = 6;
// Must stay ten to the power of StoredDecimals, since toString() pads the remainder of this
// division to that many digits.
constexpr qint64 MicrohertzPerHertz = 1'000'000;

/// The decimals that show \a frequency in \a unit down to a tenth of a hertz.
int decimalsNeeded(const ZFrequency &frequency, ZFrequency::Unit unit)
{
    // An unknown unit gives 0 here and dHz gives 1; both skip the loop and need no decimals.
    const qint64 tenthsPerUnit = ZFrequency(1, unit).intValue(ZFrequency::dHz);
    const qint64 tenths = frequency.intValue(ZFrequency::dHz);
    int decimals = 0;
    // Each pass tests one decimal place. For 941.8 MHz the tenths are 9,418,000,000: they do not
    // divide by 10,000,000 but do by 1,000,000, so one decimal is enough.
    for (qint64 lastDigit = tenthsPerUnit; lastDigit > 1 && tenths % lastDigit != 0; lastDigit /= 10)
        ++decimals;
    return decimals;
}

/// A printf format that is known to fit the arguments it will be given.
struct CheckedFormat
{
    std::string text;
    char numberType = '\0';
    bool hasSuffix = false;
    bool suffixFirst = false;
    size_t longModifiers = 0;

    bool isFloating() const { return numberType == 'e' || numberType == 'f' || numberType == 'g'; }

    /// Takes the conversion that \a format starts with, after its '%'. False when it cannot be served.
    bool takeConversion(std::string_view &format)
    {
        // An asterisk is not in this set and so is refused as a type below; it would make
        // snprintf() read an argument that print() does not pass.
        const size_t modifiers = format.find_first_not_of("-+#0123456789.");
        const size_t end = format.find_first_not_of('l', modifiers);
        if (end == std::string_view::npos)
            return false;
        const char type = format[end];
        // The caller's 'l' modifiers are counted but not copied: integers get their own "ll", and
        // "%f" already takes a double.
        text += format.substr(0, modifiers);
        format.remove_prefix(end + 1);
        longModifiers += end - modifiers;

        if (type == 's' && !hasSuffix) {
            hasSuffix = true;
            // Remembers the order of the two conversions, because print() has to pass its
            // arguments in the same order.
            suffixFirst = !numberType;
        } else if (std::string_view("diuefg").find(type) != std::string_view::npos && !numberType) {
            numberType = type;
            // Whole hertz need 64 bits, whatever width the caller asked for.
            if (!isFloating())
                text += "ll";
        } else if (type != '%' || end != 0) {
            // Reached by a second number or suffix, an unknown type, or a percent sign with
            // anything before it, such as "%5%".
            return false;
        }
        text += type;
        return true;
    }

    // A format without "%s" still gets the suffix as the last argument, which snprintf() ignores.
    template <typename Number>
    int print(char *buffer, size_t size, Number number, const char *suffix) const
    {
        return suffixFirst ? std::snprintf(buffer, size, text.c_str(), suffix, number)
                           : std::snprintf(buffer, size, text.c_str(), number, suffix);
    }
};

std::optional<CheckedFormat> checkFormat(std::string_view format)
{
    CheckedFormat checked;
    while (!format.empty()) {
        checked.text += format.front();
        format.remove_prefix(1);
        if (checked.text.back() == '%' && !checked.takeConversion(format))
            return std::nullopt;
    }
    // A number is required, so an empty format fails as well. More than one 'l' is accepted for
    // integers but not for floating types.
    if (!checked.numberType || (checked.isFloating() && checked.longModifiers > 1))
        return std::nullopt;
    return checked;
}

} // namespace

const char *ZFrequency::suffixForUnit(Unit unit)
{
    // Indexed by unit - dHz, so the order has to follow the enum, with the empty text in the place
    // of AutoUnit.
    static constexpr const char *suffixes[] = {dHz_Suffix, "",         Hz_Suffix, kHz_Suffix,
                                               MHz_Suffix, GHz_Suffix, THz_Suffix};
    return unit >= dHz && unit <= THz ? suffixes[unit - dHz] : "";
}

QString ZFrequency::rangeText(const ZFrequency &lowest, const ZFrequency &highest)
{
    const Unit unit = highest.autoUnit();
    const QString upper = highest.formatString(QStringLiteral("%L1 %2"), unit);
    if (lowest == highest)
        return upper;
    // A low end far below the unit of the high one would read "0.000000001–30 GHz": it keeps a unit of its own.
    constexpr int MostSharedDecimals = 3;
    // For 1 Hz–30 GHz the low end would need nine decimals in GHz, so it is written with its own
    // suffix. 941.8 MHz needs one and shares the suffix of the high end.
    const QString lower = decimalsNeeded(lowest, unit) > MostSharedDecimals
                            ? lowest.formatString(QStringLiteral("%L1 %2"), lowest.autoUnit())
                            : lowest.formatString(QStringLiteral("%L1"), unit);
    return lower + QChar(0x2013) + upper;
}

QString ZFrequency::listText(QList<ZFrequency> frequencies)
{
    // std::unique() drops only neighbouring duplicates, so the list has to be sorted first. The
    // count in the text is therefore that of distinct frequencies.
    std::sort(frequencies.begin(), frequencies.end());
    frequencies.erase(std::unique(frequencies.begin(), frequencies.end()), frequencies.end());
    if (frequencies.isEmpty())
        return {};

    const ZFrequency &highest = frequencies.constLast();
    const Unit unit = highest.autoUnit();
    const QString upper = highest.formatString(QStringLiteral("%L1 %2"), unit);
    if (frequencies.size() == 1)
        return upper;
    const QString lower = frequencies.constFirst().formatString(QStringLiteral("%L1"), unit);
    if (frequencies.size() == 2) {
        //: Two frequencies: "941.8 and 942.2 MHz".
        return QCoreApplication::translate("ZFrequency", "%1 and %2").arg(lower, upper);
    }
    //: %1 is a number above two: "5 frequencies from 941.8 to 942.6 MHz".
    return QCoreApplication::translate("ZFrequency", "%1 frequencies from %2 to %3")
        .arg(QString::number(frequencies.size()), lower, upper);
}

QString ZFrequency::toString() const
{
    if (m_fraction == 0.0)
        return QString::number(m_whole);

    const bool negative = *this < ZFrequency();
    // Subtracting from zero normalizes the result, so the digits come from a fraction in [0, 1):
    // -3 + 0.5 becomes 2 + 0.5 and reads "-2.5".
    const ZFrequency magnitude = negative ? ZFrequency() - *this : *this;
    const qint64 microhertz = std::llround(magnitude.m_fraction * MicrohertzPerHertz);
    // A fraction such as 0.9999999 rounds to 1,000,000 microhertz and adds one whole hertz. The
    // sum is unsigned because the highest qint64 plus one would overflow.
    QString text = QString::number(quint64(magnitude.m_whole) + quint64(microhertz / MicrohertzPerHertz));
    if (const qint64 decimals = microhertz % MicrohertzPerHertz) {
        text += QStringLiteral(".%1").arg(decimals, StoredDecimals, 10, QLatin1Char('0'));
        // Ends before the decimal point, since the decimals are not all zero here.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    // A tiny negative value can round to "0", which takes no minus sign.
    return negative && text != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

QString ZFrequency::formatString(QString format, Unit unit, int fieldWidth, char formatChar, int precision) const
{
    const QChar groupSeparator = (format.contains(QLatin1String("%L1")) ? QLocale() : QLocale::c()).groupSeparator();
    // Has to come before the decimals are counted, as they depend on the unit: 2.4 GHz is below 5
    // GHz, so it becomes 2400 MHz with none.
    if (unit == AutoUnit)
        unit = autoUnit();
    if (precision < 0)
        precision = decimalsNeeded(*this, unit);

    QString text;
    switch (formatChar) {
    case 'd':
    case 'i':
        text = format.arg(intValue(unit), fieldWidth);
        break;
    case 'u':
        text = format.arg(absIntValue(unit), fieldWidth);
        break;
    case 'e':
    case 'f':
    case 'g':
        text = format.arg(floatValue(unit), fieldWidth, formatChar, precision);
        break;
    case 'v':
        text = format.arg(absFloatValue(unit), fieldWidth, 'f', precision);
        break;
    default:
        // An unknown formatChar leaves the placeholders in the text unfilled.
        return format.remove(groupSeparator);
    }
    return text.replace(QLatin1String("%2"), QLatin1String(suffixForUnit(unit))).remove(groupSeparator);
}

int ZFrequency::formatString(const char *format, char *buffer, int bufferSize, Unit unit) const
{
    const std::optional<CheckedFormat> checked = checkFormat(format ? format : "");
    if (!checked)
        return -1;

    // With size 0 snprintf() writes nothing but still returns the length that the text would have.
    const auto size = size_t(std::max(bufferSize, 0));
    const char *suffix = suffixForUnit(unit);
    if (checked->isFloating()) {
        const double value = floatValue(unit);
        // Narrowing to float shows in the digits: 941.8 prints as 941.799988 with "%f" and as
        // 941.800000 with "%lf".
        return checked->print(buffer, size, checked->longModifiers ? value : double(float(value)), suffix);
    }
    return checked->print(buffer, size, checked->numberType == 'u' ? absIntValue(unit) : intValue(unit), suffix);
}

QString ZFrequency::firstTurnText(const QList<std::pair<ZFrequency, QString>> &written)
{
    QList<std::pair<ZFrequency, QString>> kept;
    std::set<ZFrequency> later;
    // Runs backwards so that the first insertion of a frequency is its last place in the file;
    // prepending restores the written order.
    for (auto point = written.crbegin(); point != written.crend(); ++point) {
        if (later.insert(point->first).second)
            kept.prepend(*point);
    }
    int rises = 0;
    int falls = 0;
    for (int i = 1; i < kept.size(); ++i) {
        rises += kept[i].first > kept[i - 1].first ? 1 : 0;
        falls += kept[i].first < kept[i - 1].first ? 1 : 0;
    }
    if (rises == 0 || falls == 0)
        return {};
    for (int i = 1; i < kept.size(); ++i) {
        // The rarer direction is the turn, and a tie counts as rising. For 910, 920, 350, 940
        // there are two rises and one fall, so the result is "350 after 920".
        if (rises >= falls ? kept[i].first < kept[i - 1].first : kept[i].first > kept[i - 1].first)
            return QStringLiteral("%1 after %2").arg(kept[i].second, kept[i - 1].second);
    }
    return {};
}
