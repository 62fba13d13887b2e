/*
 * Derives number and time formatting from one adjusted copy of the default locale, with both time
 * functions joining a date pattern to a time pattern that has seconds, and separately searches a
 * string for what Latin-1 lacks.
 */
#include "core/util/zdisplaytext.h"

#include <QDateTime>

#include <algorithm>

namespace {

/// The locale's short time with the seconds after its minutes: times a few seconds apart are to be told apart.
QString timeFormatWithSeconds(const QLocale &locale)
{
    const QString seconds = QStringLiteral("ss");
    QString format = locale.timeFormat(QLocale::ShortFormat);
    if (format.contains(seconds))
        return format;
    // Below 1 covers both a missing "mm" and one at the very start, which has no separator before
    // it to copy. In "h:mm AP" it is at 2, so ":ss" goes in at 4: "h:mm:ss AP".
    const int minutes = format.indexOf(QLatin1String("mm"));
    if (minutes < 1)
        return QStringLiteral("HH:mm:ss");
    // The separator between hours and minutes also goes before the seconds.
    return format.insert(minutes + 2, format.at(minutes - 1) + seconds);
}

} // namespace

QLocale ZDisplayText::locale()
{
    QLocale locale;
    // Added to the options already set, which stay in force.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString ZDisplayText::number(double value, int decimals)
{
    return locale().toString(value, 'f', decimals);
}

QString ZDisplayText::dateTime(const QDateTime &time)
{
    const QLocale shown = locale();
    return shown.toString(time,
                          shown.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + timeFormatWithSeconds(shown));
}

QString ZDisplayText::zonedDateTime(const QDateTime &time, QLocale::FormatType format)
{
    const QLocale shown = locale();
    const QString text =
        shown.toString(time, shown.dateFormat(format) + QLatin1Char(' ') + timeFormatWithSeconds(shown));
    // Appended after formatting, since within the pattern its letters could be taken for format
    // codes.
    return text + QLatin1Char(' ') + time.timeZoneAbbreviation();
}

QString ZDisplayText::firstBeyondLatin1(const QString &text)
{
    constexpr ushort LastOfLatin1 = 0xFF;
    const auto found = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > LastOfLatin1; });
    if (found == text.cend())
        return {};
    // The search stops at a pair's first half, as surrogates lie above 0xFF: U+1F600 gives D83D
    // and DE00, two units. An unpaired one is returned alone.
    const bool paired = found->isHighSurrogate() && found + 1 != text.cend() && (found + 1)->isLowSurrogate();
    return QString(found, paired ? 2 : 1);
}
