#include "core/server/ztriggerfile_p.h"

#include "core/device/zmarviloxdevice.h"
#include "core/server/zserverconfig.h"
#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

enum class Match { AtOrBelow, AtOrAbove };

const QStringList TriggerKeys = {QStringLiteral("enabled"), QStringLiteral("type"),      QStringLiteral("startfrq"),
                                 QStringLiteral("stopfrq"), QStringLiteral("centerfrq"), QStringLiteral("spanfrq"),
                                 QStringLiteral("value")};

struct Range
{
    ZFrequency start;
    ZFrequency stop;
};

/// Adds the triggers of the group that \a ini has entered.
void readGroup(const QSettings &ini, const ZMarviloxDevice &device, ZTriggerFile &file)
{
    const auto frequency = [&](const char *key) {
        return ZFrequency(double(ZServerConfig::text(ini, key).toFloat()), device.frequencyUnit());
    };
    const auto add = [&](const QString &label, const Range &range, const QString &threshold, Match match) {
        ZTrigger trigger;
        trigger.setLabel(ZServerConfig::shownName(label));
        trigger.setStartFrequency(range.start);
        trigger.setStopFrequency(range.stop);
        trigger.setValue(threshold.toFloat());
        trigger.setMeasureUnit(device.measureUnit());
        trigger.setMatchLessThan(match == Match::AtOrBelow);
        trigger.setEnabled(true);
        file.triggers.append(trigger);
    };

    // A threshold that is no number would be one of 0, which fires on every strong signal or on none.
    const auto isNumber = [](const QString &text) { return ZNumberText::toFinite(text).has_value(); };
    const QString type = ZServerConfig::text(ini, "type");
    const QString value = ZServerConfig::text(ini, "value");
    // A slip in the type ("min") would watch for the opposite: levels at or above the threshold.
    if (!type.isEmpty() && type != QLatin1String("Point") && type != QLatin1String("Min")
        && type != QLatin1String("Max")) {
        file.skippedGroups.append({ZServerConfig::shownName(ini.group()),
                                   QStringLiteral("its type \"%1\" is none of Point, Min and Max").arg(type)});
        return;
    }
    if (type != QLatin1String("Point")) {
        if (!isNumber(value)) {
            file.skippedGroups.append(
                {ZServerConfig::shownName(ini.group()), QStringLiteral("its value must be a number")});
            return;
        }
        add(ini.group(), {frequency("startfrq"), frequency("stopfrq")}, value,
            type == QLatin1String("Min") ? Match::AtOrBelow : Match::AtOrAbove);
        return;
    }

    // A third number is a slip: "-80;-4;0" for "-80;-40" would watch for -4 dBm.
    const QStringList thresholds = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (thresholds.size() != 2 || !isNumber(thresholds[0]) || !isNumber(thresholds[1])) {
        file.skippedGroups.append(
            {ZServerConfig::shownName(ini.group()), QStringLiteral("its value must be two numbers in quotes")});
        return;
    }
    // Written the other way round, the two would each fire on nearly every level.
    if (const double lower = *ZNumberText::toFinite(thresholds[0]), upper = *ZNumberText::toFinite(thresholds[1]);
        lower > upper) {
        file.skippedGroups.append({ZServerConfig::shownName(ini.group()),
                                   QStringLiteral("its lower threshold %1 lies above its upper one, %2")
                                       .arg(thresholds[0].trimmed(), thresholds[1].trimmed())});
        return;
    }
    const ZFrequency centre = frequency("centerfrq");
    const ZFrequency span = frequency("spanfrq");
    const Range range = span > ZFrequency() ? Range{centre - span / 2.0, centre + span / 2.0} : Range{centre, span};
    add(ini.group() + QLatin1String("-min"), range, thresholds[0], Match::AtOrBelow);
    add(ini.group() + QLatin1String("-max"), range, thresholds[1], Match::AtOrAbove);
}

} // namespace

ZTriggerFile ZTriggerFile::read(const QString &path, const ZMarviloxDevice &device)
{
    ZTriggerFile file;
    // QSettings reads a file that is not there as an empty one.
    if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
        file.unreadable = QFileInfo::exists(path)
                            ? probe.errorString()
                            : QStringLiteral("it does not exist") + ZFileUtil::nearestFilesText(path);
        return file;
    }
    if (file.unreadable = ZServerConfig::wideEncodingDefect(path); !file.unreadable.isEmpty())
        return file;
    QSettings ini(path, QSettings::IniFormat);
    ZServerConfig::readAsWritten(ini);
    if (ini.status() != QSettings::NoError) {
        file.unreadable = QStringLiteral("it is no INI file");
        return file;
    }
    for (const QString &key : ini.childKeys()) {
        if (!ZServerConfig::isCommentedOut(key)
            && (TriggerKeys.contains(key) || !ZNameSlip::nearest(key, TriggerKeys).isEmpty()))
            file.keysOutsideGroups << key;
    }
    const ZServerConfig::IniDefects defects(ini);
    for (const QString &group : defects.groupsOf(ini)) {
        ini.beginGroup(group);
        const QString enabled = ZServerConfig::text(ini, "enabled");
        const std::optional<bool> isEnabled = ZServerConfig::switchOf(enabled);
        // A group copied and not renamed would watch with the thresholds of one and the type of the other, and
        // "enabled true", passed over, would leave it off.
        if (const QString defect = defects.of(group); !defect.isEmpty())
            file.skippedGroups.append({ZServerConfig::shownName(group), defect});
        // "Enabled=true" would leave the trigger off, and "Type=Min" watch for levels at or above its value.
        else if (const QString slip = ZServerConfig::keySlip(ini, TriggerKeys); !slip.isEmpty())
            file.skippedGroups.append({ZServerConfig::shownName(group), slip});
        else if (!isEnabled)
            file.skippedGroups.append({ZServerConfig::shownName(group),
                                       QStringLiteral("its enabled \"%1\" is neither true nor false").arg(enabled)});
        else if (*isEnabled)
            readGroup(ini, device, file);
        ini.endGroup();
    }
    return file;
}
