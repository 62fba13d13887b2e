#pragma once

#include "core/zmarviloxglobal.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <limits>
#include <type_traits>
#include <utility>

class QDebug;

/// An exact frequency: a signed 64-bit count of whole hertz plus a fraction of a hertz.
///
/// Sums, differences and comparisons are exact on the whole hertz. Products, quotients and values set from a double
/// are exact up to about 9e15 Hz. Whole hertz beyond the 64-bit range saturate, and NaN becomes 0 Hz.
///
/// In normal form the fraction lies in [0, 1), so -2.5 Hz is -3 + 0.5. Sums, differences and normalize() produce it;
/// everything else truncates toward zero (-2 - 0.5). Both forms compare equal, but intValue() tells them apart.
class ZMARVILOX_EXPORT ZFrequency
{
    template <typename T>
    using IfIntegral = std::enable_if_t<std::is_integral_v<T>, bool>;

public:
    enum Unit : int {
        dHz = -1,     ///< A tenth of a hertz.
        AutoUnit = 0, ///< No unit given: autoUnit() when formatting, hertz everywhere else.
        Hz = 1,
        kHz = 2,
        MHz = 3,
        GHz = 4,
        THz = 5,
    };

    static constexpr const char *dHz_Suffix = "dHz";
    static constexpr const char *Hz_Suffix = "Hz";
    static constexpr const char *kHz_Suffix = "kHz";
    static constexpr const char *MHz_Suffix = "MHz";
    static constexpr const char *GHz_Suffix = "GHz";
    static constexpr const char *THz_Suffix = "THz";

    constexpr ZFrequency() = default;
    template <typename Integer, IfIntegral<Integer> = true>
    constexpr ZFrequency(Integer value, Unit unit)
    {
        setValue(qint64(value), unit);
    }
    ZFrequency(double value, Unit unit) { setValue(value, unit); }

    /// Parses what people type: "2.4 GHz", "1.000,5 kHz", "100 k", "1e6". Of '.' and ',' the one that comes later is
    /// the decimal separator. Never fails: a text without a suffix is in hertz, one without digits is 0 Hz.
    explicit ZFrequency(const char *text);
    explicit ZFrequency(const QString &text);
    /// Whether \a text is one number, with a decimal comma or point, and a unit or its first letters at most, which
    /// the constructor from a text reads as written. "91O MHz" reads as 91 MHz, "1.000.000 Hz" as 1 Hz and "1 000 MHz"
    /// as 1 MHz: none of them is plain.
    static bool isPlainText(const QString &text);

    /// The unit named in \a text, in any letter case; the beginning of a suffix at the end of the text is enough.
    static Unit unitForSuffix(const char *text);
    /// Hertz per unit. dHz gives the marker -1; AutoUnit and unknown units give 0.
    static constexpr qint64 factorForUnit(Unit unit)
    {
        constexpr qint64 factors[] = {-1, 0, 1, 1'000, 1'000'000, 1'000'000'000, 1'000'000'000'000};
        return unit >= dHz && unit <= THz ? factors[unit - dHz] : 0;
    }
    /// Empty, never null, for AutoUnit and unknown units.
    static const char *suffixForUnit(Unit unit);

    /// An unknown unit gives 0 Hz.
    constexpr void setValue(qint64 value, Unit unit)
    {
        const bool tenths = unit == dHz;
        m_whole = tenths ? value / 10 : saturatedProduct(value, hertzPerUnit(unit));
        m_fraction = tenths ? double(value % 10) / 10 : 0.0;
    }
    template <typename Integer, IfIntegral<Integer> = true>
    constexpr void setValue(Integer value, Unit unit)
    {
        setValue(qint64(value), unit);
    }
    void setValue(double value, Unit unit);
    void normalize();

    constexpr qint64 wholeHertz() const { return m_whole; }
    constexpr double fraction() const { return m_fraction; }
    constexpr bool isNull() const { return m_whole == 0 && m_fraction == 0.0; }

    /// The display unit: the largest one from Hz to THz in which the magnitude is at least 5.
    Unit autoUnit() const;
    double floatValue(Unit unit = Hz) const
    {
        const double hertz = double(m_whole) + m_fraction;
        return unit == dHz ? hertz * 10 : hertz / double(hertzPerUnit(unit));
    }
    double absFloatValue(Unit unit = Hz) const { return qAbs(floatValue(unit)); }
    /// Whole units, truncated; 0 for an unknown unit.
    qint64 intValue(Unit unit = Hz) const;
    qint64 absIntValue(Unit unit = Hz) const;

    /// The form used in files: plain hertz with up to six decimals, such as "2400000000" or "0.5".
    QString toString() const;

    /// The display text. "%1" or "%L1" in \a format takes the number, "%2" the unit's suffix. Group separators are
    /// removed from the whole result.
    ///
    /// \a formatChar is 'd' or 'i' for intValue(), 'u' for absIntValue(), 'e', 'f' or 'g' for floatValue() and 'v' for
    /// absFloatValue() in fixed notation. A negative \a precision shows the decimals that the tenths of a hertz need.
    QString formatString(QString format = QStringLiteral("%L1 %2"), Unit unit = AutoUnit, int fieldWidth = 0,
                         char formatChar = 'f', int precision = -1) const;

    /// Formats like snprintf() and returns its count. \a format holds one numeric conversion and may hold one "%s" for
    /// the suffix; any other format gives -1. "%f" shows the value in single precision, "%lf" in double precision.
    int formatString(const char *format, char *buffer, int bufferSize, Unit unit) const;

    /// The display text of a range, in the unit that suits @p highest: "941.8–942.2 MHz", or "942 MHz" where both ends
    /// are one frequency. A low end that would need more than three decimals there has its own: "1 Hz–30 GHz".
    static QString rangeText(const ZFrequency &lowest, const ZFrequency &highest);
    /// The display text of some frequencies, in the unit that suits the highest: "942 MHz", "941.8 and 942.2 MHz", or
    /// "5 frequencies from 941.8 to 942.6 MHz", which no reader takes for every frequency between; empty for none.
    static QString listText(QList<ZFrequency> frequencies);
    /// Of frequencies as a file writes them, each with its text, where they first go against the way that most of them
    /// go, as "350000000 after 920000000", as a digit changed in one of them leaves it; empty where they rise or fall
    /// throughout. A frequency written again counts where it is written last, as the readers keep the later.
    static QString firstTurnText(const QList<std::pair<ZFrequency, QString>> &written);

    ZFrequency &operator+=(const ZFrequency &other);
    ZFrequency &operator-=(const ZFrequency &other);
    ZFrequency &operator*=(double factor);
    ZFrequency operator+(const ZFrequency &other) const { return ZFrequency(*this) += other; }
    ZFrequency operator-(const ZFrequency &other) const { return ZFrequency(*this) -= other; }
    ZFrequency operator*(double factor) const { return ZFrequency(*this) *= factor; }
    /// Division by zero gives 0 Hz.
    ZFrequency operator/(double divisor) const;
    /// The ratio; 0.0 when \a divisor is 0 Hz.
    double operator/(const ZFrequency &divisor) const;
    /// The remainder of the whole hertz, with this value's fraction; 0 Hz when \a divisor has no whole hertz.
    ZFrequency operator%(const ZFrequency &divisor) const;

    bool operator==(const ZFrequency &other) const { return compare(other) == 0; }
    bool operator!=(const ZFrequency &other) const { return compare(other) != 0; }
    bool operator<(const ZFrequency &other) const { return compare(other) < 0; }
    bool operator<=(const ZFrequency &other) const { return compare(other) <= 0; }
    bool operator>(const ZFrequency &other) const { return compare(other) > 0; }
    bool operator>=(const ZFrequency &other) const { return compare(other) >= 0; }

private:
    static constexpr qint64 hertzPerUnit(Unit unit) { return unit == AutoUnit ? 1 : factorForUnit(unit); }
    static constexpr qint64 saturatedProduct(qint64 value, qint64 factor)
    {
        using Limits = std::numeric_limits<qint64>;
        if (factor > 1 && value > Limits::max() / factor)
            return Limits::max();
        if (factor > 1 && value < Limits::min() / factor)
            return Limits::min();
        return value * factor;
    }

    void setHertz(double hertz);
    ZFrequency comparable() const
    {
        ZFrequency copy = *this;
        if (m_fraction < 0.0)
            copy.normalize();
        return copy;
    }
    int compare(const ZFrequency &other) const
    {
        // Sorting and searching compare frequencies all the time, and hardly any has a negative fraction.
        if (m_fraction < 0.0 || other.m_fraction < 0.0)
            return comparable().compareComparable(other.comparable());
        return compareComparable(other);
    }
    /// For frequencies whose fraction is not negative.
    int compareComparable(const ZFrequency &other) const
    {
        if (m_whole != other.m_whole)
            return m_whole < other.m_whole ? -1 : 1;
        return int(m_fraction > other.m_fraction) - int(m_fraction < other.m_fraction);
    }

    qint64 m_whole = 0;
    double m_fraction = 0.0;
};

Q_DECLARE_TYPEINFO(ZFrequency, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(ZFrequency)

ZMARVILOX_EXPORT QDebug operator<<(QDebug debug, const ZFrequency &frequency);
