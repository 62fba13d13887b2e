#pragma once

#include "core/device/usb/zftdierror.h"
#include "core/device/virtual/zsimulatedsettings_p.h"
#include "core/device/zmarviloxprotocol.h"

#include <QByteArray>
#include <QMap>

/// The analyser behind the emulator: its variables and files, and the frames with which it answers.
class ZEmulatedAnalyser
{
public:
    struct Answer
    {
        /// How many bytes the request takes; 0 while some of them are missing.
        int length = 0;
        QByteArray reply;
        ZFtdiError::Code error = ZFtdiError::NoError;
    };

    ZEmulatedAnalyser();

    /// Serves the request at the front of \a bytes, which is not empty.
    Answer serve(const QByteArray &bytes);

    bool isMeasuring() const;
    /// The time from the last sweep to the next.
    int sweepIntervalMs() const;
    /// The frames of one sweep.
    QByteArray sweep();

private:
    using FieldReader = MarviloxProtocol::FieldReader;

    Answer execute(const QByteArray &request);
    Answer getVariable(FieldReader fields) const;
    Answer setVariable(FieldReader fields);
    QByteArray readFile(FieldReader fields) const;
    QByteArray writeFile(FieldReader fields);
    QByteArray deleteFile(FieldReader fields);

    int sweepPoints() const;

    ZSimulatedSettings::Values m_variables;
    QMap<quint16, QByteArray> m_files;
    int m_lastSweepPoints = 0;
};
