#pragma once

#include "core/processing/triggers/ztrigger.h"
#include "core/zmarviloxglobal.h"

#include <QList>
#include <QString>

#include <functional>

class ZLimit;

/// The user's triggers as a text, so that a session can keep them from one run of a program to the next.
///
/// The text holds everything that the user set: label, threshold and unit, limit (by its name), reference sweep,
/// direction, frequency range, watched trace, the stop of the sweep, restart time-out, actions and whether each
/// trigger is switched on. Hit counts and running time-outs are not kept. Numbers never follow the locale.
namespace ZTriggerSetup {

/// Finds the limit of a name, or gives null.
using LimitFinder = std::function<const ZLimit *(const QString &name)>;

ZMARVILOX_EXPORT QString toText(const QList<ZTrigger> &triggers);
/// New triggers, in the order of the text. A trigger whose limit \a findLimit does not know any more is left out
/// (it would test the fixed value instead); \a leftOut receives their labels. A text that cannot be read gives none,
/// and an entry that is no trigger, as an object without a threshold that is a number, is left out too (it would
/// watch for 0 dBm); \a unread receives why, for the text or for each such entry.
ZMARVILOX_EXPORT QList<ZTrigger> fromText(const QString &text, const LimitFinder &findLimit,
                                          QStringList *leftOut = nullptr, QStringList *unread = nullptr);

} // namespace ZTriggerSetup
