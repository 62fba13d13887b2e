#pragma once

#include "core/recording/zsweeprecorder.h"
#include "core/util/zconnectiongroup.h"

#include <QObject>
#include <QTimer>

/// Records the files of a long recording, one at a time.
///
/// The head of a file holds the device's settings as they are cached when it is written, and a change of settings
/// empties the cache. So a file is begun only when the device has reported them again, or has had its time.
class ZPartRecorder : public QObject
{
    Q_OBJECT

public:
    explicit ZPartRecorder(QObject *parent = nullptr);

    /// Closes the previous file. False when the new one cannot be created. \a processor must have a device.
    ///
    /// An existing file is never written over: where \a path is taken, the file is named as a later part of it
    /// ("name-2.tdr"); see path().
    bool open(const QString &path, ZSweepProcessor *processor);
    /// Begins the open file again, under the device's settings as they are now. It must hold no sweep yet.
    bool reopen();
    /// Finishes the file and lets go of the processor. A file that has not been begun does not come into being.
    void close();

    /// Whether a file is being recorded or is about to be, and has not failed.
    bool isOpen() const { return !m_path.isEmpty() && !m_failed; }
    /// The file that is being recorded, or is about to be.
    QString path() const { return m_path; }

signals:
    /// The head of the file has been written, with the settings that the device has now.
    void begun();
    /// At most once for each file, which is then stopped.
    void failed(const QString &path, const QString &reason);
    /// The file has been deleted since it was begun: what goes on being written to it would be lost. Told after the
    /// first sweep that went into it unseen, at most once for each file.
    void deleted(const QString &path);

private:
    bool checkCreatable();
    void beginWhenCached();
    void begin();
    void stopWaiting();
    void fail(const QString &reason);
    void checkStillThere();

    ZSweepRecorder m_recorder;
    QTimer m_deadline;
    ZConnectionGroup m_deviceConnections;
    ZConnectionGroup m_sweepConnections;
    QString m_path;
    bool m_begun = false; ///< The head has been written.
    bool m_failed = false;
};
