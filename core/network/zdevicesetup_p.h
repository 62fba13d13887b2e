#pragma once

#include "core/types/zfrequency.h"

#include <QStringList>

#include <optional>

/// The line in which a server describes its analyser:
///
///     DEVICE_SETUP:class:ZHFMarviloxDevice$features:4$freqCalibrated:6000.000 MHz$info:a#b$profile:gsm$1:900#2:1000
struct ZDeviceSetup
{
    /// Keys are known in any letter case; others are skipped.
    static ZDeviceSetup parse(const QString &line);

    QString className = QStringLiteral("ZMarviloxDevice");
    quint16 features = 0;
    ZFrequency calibratedMaximum;
    QStringList information;
    std::optional<QString> profileId;
    /// Each is a variable's id or long name, ':' and its value.
    QStringList variables;
};
