/*
 * Fills parts of a recording's content: labels are matched against a table registry that all
 * documents share, and device strings go into a list by index.
 */
#include "core/recording/tdr/ztdrcontent_p.h"

namespace {

constexpr int MaxInformationStrings = 1024;

} // namespace

QMap<QString, QList<ZCalibrationData>> &ZTdrContent::calibrationDatabases()
{
    static QMap<QString, QList<ZCalibrationData>> databases;
    return databases;
}

void ZTdrContent::resolveCalibration(const QString &type, const QString &text)
{
    // White space around the label, as in a file laid out by hand, is none of it.
    const QString label = text.trimmed();
    // The label is kept even when no table matches below.
    if (!label.isEmpty())
        calibrationLabels.insert(type, label);
    const QList<ZCalibrationData> tables = calibrationDatabases().value(type);
    for (const ZCalibrationData &table : tables) {
        if (table.label().trimmed() == label)
            calibrations.insert(type, table);
    }
}

bool ZTdrContent::setDeviceInformation(int index, const QString &text)
{
    if (index < 0 || index >= MaxInformationStrings)
        return false;
    // Index 3 on an empty list appends four empty strings, and the fourth then takes the text.
    while (deviceInformation.size() <= index)
        deviceInformation.append(QString());
    deviceInformation[index] = text;
    return true;
}
