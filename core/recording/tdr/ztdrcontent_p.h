#pragma once

#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zcalibrationdata.h"
#include "core/types/zsweep.h"

#include <QMap>
#include <QStringList>

#include <optional>

/// What a recording document holds in memory.
struct ZTdrContent
{
    /// ZSweepProcessor::SuppressionDisabled, as the format numbers it.
    static constexpr int NoSuppression = 4;

    /// The tables that recorded labels are resolved against, by type name.
    static QMap<QString, QList<ZCalibrationData>> &calibrationDatabases();

    /// Takes the last registered table of @p type whose label is @p text, white space around either aside; without one
    /// nothing changes.
    void resolveCalibration(const QString &type, const QString &text);
    /// Pads the list with empty strings as needed. An implausible @p index is ignored, and false returned.
    bool setDeviceInformation(int index, const QString &text);

    QList<ZSweep> sweeps;
    ZTdrDocument::ReadFault fault;
    ZTdrDocument::ReadDamage damage; ///< Of the sweeps above.
    /// Names with a slip among the root's children and in the head, which were read as missing.
    QList<ZTdrDocument::Misnamed> misnamed;
    QMap<QString, QString> metadata;
    QString startText;
    QString stopText;
    /// The time zone of the computer that made the recording, by its IANA id, and its offset from UTC at the start,
    /// in seconds. Empty and none in an older recording.
    QString timeZoneId;
    std::optional<int> timeZoneOffset;
    /// The name, or without one the offset, of a zone that the recording names and that is not known here and has no
    /// offset that can be read: its times are read in the zone of the reading computer. Empty otherwise.
    QString unreadTimeZone;

    QMap<QString, QString> settings;
    QStringList deviceInformation;
    QMap<QString, double> variables;
    /// The variables whose text is no number, by name, which are left out of variables.
    QMap<QString, QString> unreadVariables;
    /// The texts of the variables without a name, which name no setting.
    QStringList namelessVariables;
    /// The texts of the user's entries without a name, as with a name lost: `<Userdata>Roof</Userdata>`.
    QStringList namelessUserdata;
    /// The variables written more than once with other values, by name, each with the text of the last, which is read.
    QMap<QString, QString> rewrittenVariables;
    /// The processor's settings written more than once with other values, by tag, each with the text of the first,
    /// which is read.
    QMap<QString, QString> rewrittenSettings;
    /// "RecordingStarted" and "RecordingStopped", and the user's entries by name, where the head writes one more than
    /// once with other texts, as in a head edited by hand, each with the text of the last, which is read.
    QMap<QString, QString> rewrittenTimes;
    QMap<QString, QString> rewrittenUserdata;
    /// "DeviceSettings" and "ProcessorSettings", where a later one holds other settings than the first, which alone is
    /// read, as where a head was pasted among the sweeps.
    QStringList passedOverSections;
    /// The information strings whose index is no place in the list, as their index and text.
    QList<std::pair<QString, QString>> unplacedInformation;

    QMap<QString, ZCalibrationData> calibrations;
    QMap<QString, QString> calibrationLabels; ///< As recorded, whether or not a table of that label is registered.
    double manualCalibrationOffset = 0.0;
    /// The text of a manual calibration that is no finite number, which reads as 0 dB; empty where there is none.
    QString unreadManualCalibration;
    QString profile;
    int suppressionMode = NoSuppression;
    /// The text of a suppression mode that is no number, which reads as none; empty where there is none.
    QString unreadSuppressionMode;
};
