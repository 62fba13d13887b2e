#pragma once

#include "core/device/zvariables.h"
#include "core/util/zconnectiongroup.h"
#include "core/zmarviloxglobal.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class ZSweepProcessor;

/**
 * Tells a recorder when its file has to end because the sweeps no longer fit its head.
 *
 * A recording names one range and one resolution in its head, and its replay leaves out the sweeps of any other. So
 * when the processor's range or resolution changes, the recording goes on in a new file, which names the new
 * settings. A file without a sweep yet is begun again instead, so that no file of a long recording is empty. So it does
 * when a calibration table, the manual calibration offset or the peak suppression that the head names changes, and
 * when a command writes another setting that shapes the sweeps, such as the attenuation, or when the device tells its
 * settings anew with another value of one, as a server's client does once it has logged in again after the connection
 * was lost. What the analyser changes by itself in between leaves the file as it is.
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
    ///
    /// So, too, when another setting that the head names is written to a value other than the head's, as a command
    /// does, or as the device tells all its settings anew (initializationFinished()): \a written then names it, or is
    /// "the analyser" where the device then describes another one, as a server started again with another. What
    /// the analyser changes by itself in between begins no file. And when the processor's
    /// antenna, cable, preamplifier, attenuator or probe table, its manual calibration offset or the level calibration
    /// that applies changes from the head's: \a written then names it, as "the antenna table" or "the manual
    /// calibration". So, too, when the processor's peak suppression is switched to a mode other than the head's: a
    /// replay suppresses the spurs of every sweep of a file by the mode that its head names, or none.
    void settingsChanged(bool partHasSweeps, const QString &written = QString());

private:
    using Settings = std::array<std::optional<float>, 3>;
    /// What a file's head names of the corrections: the labels of its tables, the manual offset, the level calibration
    /// that applies and the mode of the peak suppression.
    struct Corrections
    {
        std::array<QString, 5> labels;
        double manualOffset = 0.0;
        QString levelCalibration;
        int peakSuppression = -1;
    };

    Settings currentSettings() const;
    Corrections currentCorrections() const;
    void checkSettings();
    void checkCorrections();
    void checkWritten(vid_t vid, float value);
    void checkAnnounced();
    /// The name of the setting where \a value is a change from the file's head, or nothing.
    QString changedSetting(vid_t vid, float value);

    QPointer<ZSweepProcessor> m_processor;
    /// What the analyser said of itself when the part began, as its head names it.
    QStringList m_partAnalyser;
    ZConnectionGroup m_processorConnections;
    Settings m_partSettings;
    Corrections m_partCorrections;
    QMap<vid_t, float> m_partValues; ///< What the head names of the other settings.
    /// The last value known of each of those settings, also of the parts before, where the head of this part could not
    /// name it: the cache is read anew after a change of the range, and the part begins before it knows them again.
    QMap<vid_t, float> m_knownValues;
    int m_partSweeps = 0;
};
