#pragma once

#include "core/zmarviloxglobal.h"

#include <QLocale>
#include <QString>

class QDateTime;

/// Numbers and times as the user reads them on screen and in reports: in the user's locale, with its decimal
/// separator, but without group separators, which some locales write as others write the decimal point ("1.250" is
/// 1250 in German). Numbers in files and on the wire are ZNumberText's.
namespace ZDisplayText {

/// The default locale, without group separators.
ZMARVILOX_EXPORT QLocale locale();

/// \a value in fixed notation with \a decimals.
ZMARVILOX_EXPORT QString number(double value, int decimals);

/// A local date and time to the second, in the locale's short date and time: "3/1/24 12:00:01 PM",
/// "01.03.24 12:00:01".
ZMARVILOX_EXPORT QString dateTime(const QDateTime &time);

/// \a time in the locale's date of \a format and its time to the second, followed by the zone of \a time's clock:
/// "3/1/24 1:00:01 PM UTC+01:00". Give it the time as ZZoneClock shows it, so that its zone is an offset from UTC.
ZMARVILOX_EXPORT QString zonedDateTime(const QDateTime &time, QLocale::FormatType format = QLocale::ShortFormat);

/// The first character of \a text that Latin-1 lacks, whole where it is a pair of 16-bit units, to be shown in a
/// message; empty where there is none. Written in Latin-1, such a character goes as '?' without a word.
ZMARVILOX_EXPORT QString firstBeyondLatin1(const QString &text);

} // namespace ZDisplayText
