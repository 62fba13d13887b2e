// The variables that begin with "RECORDING_".

#include "core/recording/tdr/ztdrdocument.h"
#include "core/util/zdisplaytext.h"
#include "core/util/zzoneclock.h"
#include "report/ztrtdocument.h"
#include "report/ztrtvariable.h"

#include <QLocale>

#include <optional>

namespace {

/// The entry that the \a words of a variable's name designate. A name holds its key in capitals; where several keys
/// fit, the one spelt as "SerialNo" for SERIAL_NO wins, and else the first.
std::optional<QString> findUserData(const QMap<QString, QString> &entries, const QStringList &words)
{
    QString usualKey;
    for (const QString &word : words)
        usualKey += word.left(1) + word.mid(1).toLower();

    // The words SERIAL and NO give the usual key "SerialNo" but the name "SERIAL_NO".
    const QString name = words.join(QLatin1Char('_'));
    const bool hasUsualKey = entries.contains(usualKey);
    // Settles names of one word: for OPERATOR the key "Operator" wins over "OPERATOR". With
    // several words the usual key lacks the underscores and fails this test, so a key such as
    // "Serial_No" is looked for first.
    if (hasUsualKey && usualKey.toUpper() == name)
        return entries.value(usualKey);
    // Finds keys with capitals inside a word: "SerialNo" is listed as SERIALNO, whose usual key
    // would be "Serialno". The map is sorted, so the first fit does not depend on the order of the
    // entries in the recording.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it.key().toUpper() == name)
            return it.value();
    }
    return hasUsualKey ? std::optional(entries.value(usualKey)) : std::nullopt;
}

/// In the zone of the recording, with its offset from UTC; empty for an invalid date.
QString dateText(const QDateTime &date, const QTimeZone &zone)
{
    ZZoneClock clock(zone);
    return date.isValid() ? ZDisplayText::zonedDateTime(clock.shown(date), QLocale::LongFormat) : QString();
}

} // namespace

const QStringList &ZTrtVariable::docVariableNames()
{
    // Each name needs a branch in setValueFromDocument(). That method does not look at m_raw, so a
    // count has the same value with and without '#'.
    static const QStringList names = {
        QStringLiteral("TITLE"),
        QStringLiteral("LOCATION"),
        QStringLiteral("COMMENT"),
        QStringLiteral("RECORD_COUNT"),
        QStringLiteral("DATE_STARTED"),
        QStringLiteral("DATE_STOPPED"),
        QStringLiteral("RECORD_COUNT#"),
        QStringLiteral("RECORD_COUNT_IN_FILE"),
        QStringLiteral("RECORD_COUNT_IN_FILE#"),
        QStringLiteral("NOTES"),
    };
    return names;
}

bool ZTrtVariable::isKnownName(const QString &tokenName)
{
    const QString name = tokenName.toUpper();
    const QLatin1String device("MARVILOX_");
    const QLatin1String recording("RECORDING_");
    const QLatin1String userData("RECORDING_USERDATA_");
    // The rest of the name must match a listed one to the letter, '#' included:
    // "MARVILOX_SETTING_PULSE#" is known, "MARVILOX_LABEL#" is not.
    if (name.startsWith(device))
        return deviceVariableNames().contains(name.mid(device.size()));
    // Must precede the general test, because these names also begin with "RECORDING_" but are not
    // in docVariableNames(). The keys differ between recordings, so whatever follows the prefix is
    // accepted, as long as it is not empty.
    if (name.startsWith(userData))
        return name.size() > userData.size();
    return name.startsWith(recording) && docVariableNames().contains(name.mid(recording.size()));
}

QMap<QString, ZTrtVariable *> ZTrtVariable::createRecordingVariables(const ZTdrDocument *document, QObject *parent)
{
    // A copy, so that the keys of this recording do not end up in the shared static list.
    QStringList names = docVariableNames();
    const QStringList keys = document->recordingMetadata().keys();
    // Keys that differ only in case, such as "Operator" and "OPERATOR", give the same name twice.
    // Both variables then find the same entry, and the later one takes the place in the map.
    for (const QString &key : keys)
        names.append(QLatin1String("USERDATA_") + key.toUpper());

    QMap<QString, ZTrtVariable *> valued;
    for (const QString &name : std::as_const(names)) {
        ZTrtVariable *variable = createVariable(QLatin1String("RECORDING_") + name, parent);
        if (variable->setValueFromDocument(document))
            valued.insert(variable->tokenName(), variable);
    }
    return valued;
}

QMap<QString, ZTrtVariable *> ZTrtVariable::createReportVariables(ZMarviloxDevice *device,
                                                                  const ZTdrDocument *recording, QObject *parent)
{
    QMap<QString, ZTrtVariable *> variables = createDeviceVariables(device, parent);
    // The two sets cannot overwrite each other, since their prefixes differ.
    variables.insert(createRecordingVariables(recording, parent));
    // An analyser that chose the number of points itself did not report it: the recording's sweeps tell it, as the
    // desktop's panel shows it.
    const ZSweep first = recording ? const_cast<ZTdrDocument *>(recording)->sweepAt(0) : ZSweep();
    for (const QString &name :
         {QStringLiteral("MARVILOX_SETTING_SAMPLEPOINTS"), QStringLiteral("MARVILOX_SETTING_SAMPLEPOINTS#")}) {
        // A value that the device did report takes precedence, and an empty sweep tells nothing.
        if (variables.contains(name) || first.isEmpty())
            continue;
        ZTrtVariable *variable = createVariable(name, parent);
        // Both forms get the bare count: a sweep of 201 points gives "201", without the "(min)"
        // that follows the device's own setting.
        variable->setText(QString::number(first.size()));
        variables.insert(variable->tokenName(), variable);
    }
    return variables;
}

bool ZTrtVariable::setValueFromDocument(const ZTdrDocument *document)
{
    const QStringList words = m_name.toUpper().split(QLatin1Char('_'));
    if (words.first() != QLatin1String("RECORDING"))
        return false;

    const QMap<QString, QString> entries = document->recordingMetadata();
    const QString subject = words.value(1);
    const QString detail = words.value(2);
    // What the recording lacks leaves the template's default standing.
    const auto setUnlessEmpty = [this](const QString &text) { return !text.isEmpty() && setText(text); };
    if (subject == QLatin1String("TITLE"))
        return setUnlessEmpty(entries.value(QStringLiteral("Title")));
    if (subject == QLatin1String("LOCATION"))
        return setUnlessEmpty(entries.value(QStringLiteral("Location")));
    if (subject == QLatin1String("COMMENT")) {
        if (!setUnlessEmpty(entries.value(QStringLiteral("Comment"))))
            return false;
        // Done after setText(), which would turn the tags into visible text. Line feeds are still
        // there, as setText() does not remove them.
        m_value.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
        return true;
    }
    // Compared in full and ahead of RECORD_COUNT, whose test looks at the first two words only and
    // would accept this name too.
    if (words.mid(1)
        == QStringList{QStringLiteral("RECORD"), QStringLiteral("COUNT"), QStringLiteral("IN"), QStringLiteral("FILE")})
        return setText(QString::number(document->sweepCount()));
    // The sweeps that the report uses are known once it is made.
    if (subject == QLatin1String("RECORD") && detail == QLatin1String("COUNT"))
        return setText(ZTrtDocument::usedSweepCountMark(document->sweepCount()));
    if (subject == QLatin1String("NOTES") && words.size() == 2)
        return setText(ZTrtDocument::noticesMark());
    // An invalid date gives an empty text, which setUnlessEmpty() reports as no value.
    if (subject == QLatin1String("DATE") && detail == QLatin1String("STARTED"))
        return setUnlessEmpty(dateText(document->recordingStartDate(), document->timeZone()));
    if (subject == QLatin1String("DATE") && detail == QLatin1String("STOPPED"))
        return setUnlessEmpty(dateText(document->recordingStopDate(), document->timeZone()));
    if (subject == QLatin1String("USERDATA") && words.size() > 2) {
        const std::optional<QString> text = findUserData(entries, words.mid(2));
        // An entry that exists but is empty counts as a value here, unlike an empty title,
        // location or comment; only a missing entry gives false.
        return text && setText(*text);
    }
    return false;
}
