#pragma once

#include "core/recording/zsweeprecorder.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QAction;

/// The command that records the sweeps into a file.
class Recorder : public QObject
{
    Q_OBJECT

public:
    /// \a action becomes the switch. It shows for how long the recording has been running.
    Recorder(QAction *action, QWidget *window);

    /// Ends a running recording. Null disables the command.
    void setProcessor(ZSweepProcessor *processor);

    /// Records to CSV when \a path says so, otherwise to TDR. Does nothing during a recording.
    void start(const QString &path);
    void stop();

    /// Why the last recording failed, once; empty if it did not.
    QString takeFailure() { return std::exchange(m_failure, QString()); }

private:
    void toggle();
    void onError();
    void updateAction();

    QAction *const m_action;
    QWidget *const m_window;
    QString m_path;
    QString m_failure;
    QElapsedTimer m_duration;
    QTimer m_clockTimer;
    ZSweepRecorder m_recorder;
};
