#pragma once

#include "core/util/zconnectiongroup.h"
#include "core/zmarviloxglobal.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

class ZSweepProcessor;

/**
 * Tells a recorder when its file has to end because the sweeps no longer fit its head.
 *
 * A recording names one range and one resolution in its head, and its replay leaves out the sweeps of any other. So
 * when the processor's range or resolution changes, the recording goes on in a new file, which names the new
 * settings. A file without a sweep yet is begun again instead, so that no file of a long recording is empty. Other
 * settings, such as the attenuation, also pause the device, but leave the file as it is.
 *
 * The processor is borrowed; its destruction ends the watch.
 */
class ZMARVILOX_EXPORT ZRecordingParts : public QObject
{
    Q_OBJECT

public:
    explicit ZRecordingParts(QObject *parent = nullptr);

    /// Watches \a processor, or nothing for null, and begins counting anew.
    void setProcessor(ZSweepProcessor *processor);

    /// A new file has been begun, under the settings that the device has now: its sweeps are counted from 0.
    void beginPart();
    /// The sweeps that the processor has finished since beginPart().
    int partSweeps() const { return m_partSweeps; }

    /// The path of a later file of the recording begun at \a firstPath: "survey.tdr" becomes "survey-2.tdr" for
    /// \a part 2, or a higher number where that file exists already, and \a part is then raised to that number.
    static QString partPath(const QString &firstPath, int *part);
    /// \a path itself where no file is there, otherwise its first free part path from 2 on.
    static QString unusedPath(const QString &path);

signals:
    /// The range or the resolution differs from that of the file, and the device is paused before the first sweep
    /// under the new settings. \a partHasSweeps tells whether the file is to be followed by another (true) or begun
    /// again.
    void settingsChanged(bool partHasSweeps);

private:
    using Settings = std::array<std::optional<float>, 3>;

    Settings currentSettings() const;
    void checkSettings();

    QPointer<ZSweepProcessor> m_processor;
    ZConnectionGroup m_processorConnections;
    Settings m_partSettings;
    int m_partSweeps = 0;
};
