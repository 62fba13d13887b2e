/*
 * Turns a list of triggers into compact JSON text and back. On the way out objectOf() writes the
 * settings of a trigger, with its limit as a name and its reference as an array of points. On the
 * way in fromText() checks an entry, triggerFrom() sets up a new trigger from it, and the caller's
 * finder supplies the limit for the name. An entry that fails is skipped, and the ones after it
 * are still read. Hit counts are not stored.
 */
#include "core/processing/triggers/ztriggersetup.h"

#include "core/processing/limits/zlimit.h"
#include "core/zmarviloxlogging_p.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

// Writing and reading share these names, and stored texts hold them: under a changed key a stored
// field is no longer found.
constexpr const char *LabelKey = "label";
constexpr const char *ValueKey = "value";
constexpr const char *UnitKey = "unit";
constexpr const char *LimitKey = "limit";
constexpr const char *ReferenceKey = "reference";
constexpr const char *LessThanKey = "atOrBelow";
constexpr const char *MatchFrequencyKey = "matchFrequency";
constexpr const char *StartKey = "startHz";
constexpr const char *StopKey = "stopHz";
constexpr const char *TraceKey = "trace";
constexpr const char *StopsSweepKey = "stopsSweep";
constexpr const char *RestartKey = "restartMs";
constexpr const char *EnabledKey = "enabled";
constexpr const char *ActionsKey = "actions";
constexpr const char *ActionTypeKey = "type";
constexpr const char *ActionDataKey = "data";

// A reference point: frequency in Hz, level, unit id and antenna gain.
enum PointField { PointFrequency, PointValue, PointUnit, PointGain, PointFieldCount };

QJsonArray referenceOf(const ZTrigger &trigger)
{
    QJsonArray points;
    for (const ZMeasurementValue &point : trigger.reference())
        points.append(QJsonArray{double(point.frequency.intValue(ZFrequency::Hz)), point.value, int(point.unit),
                                 point.antennaGain});
    return points;
}

/// JSON holds no number that is not finite, and writes it as null: a point without a level, as a reference from a
/// damaged file has, reads as one again, rather than as a level of 0, which the trigger would watch for there.
ZSweep referenceFrom(const QJsonArray &points)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    ZSweep::Points values;
    for (const auto &entry : points) {
        const QJsonArray point = entry.toArray();
        if (point.size() < PointFieldCount)
            continue;
        values.append(ZMeasurementValue(point.at(PointValue).toDouble(none), quint8(point.at(PointUnit).toInt()),
                                        ZFrequency(qint64(point.at(PointFrequency).toDouble()), ZFrequency::Hz), 0,
                                        point.at(PointGain).toDouble(none)));
    }
    return ZSweep(values);
}

QJsonObject objectOf(const ZTrigger &trigger)
{
    QJsonArray actions;
    // The type is stored as its number, so the numbers of TriggerActionType have to stay as they
    // are for stored texts to keep their meaning.
    for (const ZTriggerAction &action : trigger.actions())
        actions.append(QJsonObject{{ActionTypeKey, int(action.type())}, {ActionDataKey, action.data()}});

    QJsonObject object{
        {LabelKey, trigger.label()},
        {ValueKey, trigger.value()},
        {UnitKey, trigger.measureUnit() ? int(trigger.measureUnit()->id) : int(ZUnit::Dbm)},
        {LessThanKey, trigger.isMatchLessThan()},
        {MatchFrequencyKey, trigger.isMatchFrequency()},
        {StartKey, double(trigger.startFrequency().intValue(ZFrequency::Hz))},
        {StopKey, double(trigger.stopFrequency().intValue(ZFrequency::Hz))},
        {TraceKey, trigger.assignedTrace()},
        {StopsSweepKey, trigger.isDisableSweep()},
        {RestartKey, trigger.restartTimeout()},
        {EnabledKey, trigger.enabledFlag()},
        {ActionsKey, actions},
    };
    if (const ZLimit *limit = trigger.limit())
        object.insert(LimitKey, limit->name());
    if (!trigger.reference().isEmpty())
        object.insert(ReferenceKey, referenceOf(trigger));
    return object;
}

// Missing fields take the defaults given to the JSON readers: an empty label, false, 0 Hz, dBm,
// single shot. The limit is left to fromText(), which has the finder.
ZTrigger triggerFrom(const QJsonObject &object)
{
    ZTrigger trigger;
    trigger.setLabel(object.value(LabelKey).toString());
    trigger.setValue(object.value(ValueKey).toDouble());
    // A missing unit gives dBm through toInt(), and an unknown id through the null that
    // setMeasureUnit() takes for dBm.
    trigger.setMeasureUnit(emu_find(object.value(UnitKey).toInt(ZUnit::Dbm)));
    trigger.setMatchLessThan(object.value(LessThanKey).toBool());
    trigger.setMatchFrequency(object.value(MatchFrequencyKey).toBool());
    // Read as a double because toInt() falls back to 0 beyond the range of an int: 3 GHz is
    // 3000000000, above 2147483647.
    trigger.setStartFrequency(ZFrequency(qint64(object.value(StartKey).toDouble()), ZFrequency::Hz));
    trigger.setStopFrequency(ZFrequency(qint64(object.value(StopKey).toDouble()), ZFrequency::Hz));
    // This also starts the restart clock, so with a restartMs of 5000 isEnabled() stays false for
    // the first 5 seconds, even when the trigger is switched on below.
    trigger.assignTrace(object.value(TraceKey).toInt());
    trigger.setDisableSweep(object.value(StopsSweepKey).toBool());
    trigger.setRestartTimeout(object.value(RestartKey).toInt(ZTrigger::SingleShot));
    if (object.contains(ReferenceKey))
        trigger.setReference(referenceFrom(object.value(ReferenceKey).toArray()));
    for (const auto &entry : object.value(ActionsKey).toArray()) {
        ZTriggerAction action;
        action.setType(TriggerActionType(entry.toObject().value(ActionTypeKey).toInt()));
        action.setData(entry.toObject().value(ActionDataKey).toString());
        trigger.addAction(action);
    }
    // Last, as assigning the trace switches it off.
    trigger.setEnabled(object.value(EnabledKey).toBool());
    return trigger;
}

/// An entry as the text holds it, without blanks.
QString entryText(const QJsonValue &entry)
{
    // QJsonDocument takes an array or an object but no bare value, so the entry is wrapped in an
    // array and the brackets are cut off again: 5 becomes [5], then 5.
    const QByteArray list = QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

} // namespace

QString ZTriggerSetup::toText(const QList<ZTrigger> &triggers)
{
    QJsonArray list;
    for (const ZTrigger &trigger : triggers)
        list.append(objectOf(trigger));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

QList<ZTrigger> ZTriggerSetup::fromText(const QString &text, const LimitFinder &findLimit, QStringList *leftOut,
                                        QStringList *unread)
{
    const auto tell = [unread](const QString &why) {
        if (unread)
            unread->append(why);
    };
    QList<ZTrigger> triggers;
    // No text means no triggers and is no error, whereas the JSON reader would report one for it.
    if (text.isEmpty())
        return triggers;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that does not parse gives a null document, and the message then carries the reader's
    // reason. An object at the top parses well, so there is no reason to add.
    if (!document.isArray()) {
        qCWarning(lcProcessing, "The stored triggers cannot be read: %s", qUtf8Printable(error.errorString()));
        //: %1 is what the JSON reader says of the text.
        tell(document.isNull() ? QCoreApplication::translate("ZTriggerSetup", "the text is no list of triggers (%1)")
                                     .arg(error.errorString())
                               : QCoreApplication::translate("ZTriggerSetup", "the text is no list of triggers"));
        return triggers;
    }
    const QJsonArray entries = document.array();
    for (int place = 0; place < entries.size(); ++place) {
        const QJsonObject object = entries.at(place).toObject();
        // An entry that is no object becomes an empty one and fails here as well, as does a
        // threshold that was not finite, which JSON holds as null.
        if (!object.value(ValueKey).isDouble()) {
            //: %1 counts the entries from 1; %2 is the entry as the text holds it.
            tell(QCoreApplication::translate("ZTriggerSetup", "entry %1 is no trigger with a threshold, %2")
                     .arg(place + 1)
                     .arg(entryText(entries.at(place))));
            continue;
        }
        ZTrigger trigger = triggerFrom(object);
        if (object.contains(LimitKey)) {
            const ZLimit *limit = findLimit ? findLimit(object.value(LimitKey).toString()) : nullptr;
            // Without its limit the trigger would fall back to its reference or fixed value and
            // fire at another level, so it is dropped and its label reported.
            if (!limit) {
                if (leftOut)
                    leftOut->append(trigger.label());
                continue;
            }
            trigger.setLimit(limit);
        }
        triggers.append(trigger);
    }
    return triggers;
}
