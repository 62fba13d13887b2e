#pragma once

#include "core/recording/zrecordingparts.h"
#include "core/recording/zsweeprecorder.h"
#include "core/util/zconnectiongroup.h"
#include "host/desktop/sweepclock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QAction;

/// The command that records the sweeps into a file.
///
/// A recording holds one range, and its replay leaves out the sweeps of any other. So when the range or the resolution
/// of the device changes, the recording goes on in a new file beside the first, "survey-2.tdr" after "survey.tdr".
class Recorder : public QObject
{
    Q_OBJECT

public:
    /// \a action becomes the switch. It shows for how long the recording has been running, or, once no sweeps come,
    /// for how long none has.
    Recorder(QAction *action, QWidget *window);

    /// Ends a running recording. Null disables the command.
    void setProcessor(ZSweepProcessor *processor);

    /// Records to CSV when \a path says so, otherwise to TDR. Does nothing during a recording.
    void start(const QString &path);
    void stop();

    /// Why the last recording failed, once; empty if it did not.
    QString takeFailure() { return std::exchange(m_failure, QString()); }

signals:
    /// A setting that the file's head names has changed, and the sweeps from now on go into \a path. \a changed names
    /// the setting, as "the antenna table"; it is empty for the range or the resolution.
    void continuedIn(const QString &path, const QString &changed);
    /// The recording has ended, by the user, a trigger or a failure.
    void stopped();

private:
    void toggle();
    bool open(const QString &path);
    void continueInNextPart(bool partHasSweeps, const QString &changed);
    void onError();
    void updateAction();

    QAction *const m_action;
    QWidget *const m_window;
    QString m_path;
    /// The path that the user chose, and the number of the file that is being written, counting from 1.
    QString m_firstPath;
    int m_part = 0;
    QString m_failure;
    QElapsedTimer m_duration;
    QTimer m_clockTimer;
    ZSweepRecorder m_recorder;
    ZRecordingParts m_parts;
    /// Sweeps that stop coming make the switch say so, in place of a time that runs on for nothing.
    SweepClock m_sweepClock;
    ZConnectionGroup m_processorConnections;
};
