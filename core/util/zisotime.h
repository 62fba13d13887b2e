#pragma once

#include "core/zmarviloxglobal.h"

#include <QDateTime>
#include <QString>

/// Dates and times in ISO form as files write them.
namespace ZIsoTime {

/// A date and time in ISO form: `yyyy-MM-ddThh:mm`, then seconds, a fraction and a zone (`Z`, `+01:00`) where given,
/// with white space around it meaning nothing. The `T` may be a small one or a blank, and the `Z` a small one, as some
/// writers of tracks have them: Qt reads those as the same time. Invalid for a text of any other shape, where Qt alone
/// would read a time with a digit of its seconds lost (`15:04:3`) as another time, 15:04:03.
ZMARVILOX_EXPORT QDateTime read(const QString &text);

} // namespace ZIsoTime
