#pragma once

#include "core/util/zconnectiongroup.h"

#include <QObject>
#include <QPointer>

class NoticeBar;
class QAction;
class ZMarviloxDevice;
class ZSweepProcessor;

/// Tells the user why the sweeps of a live source have stopped coming, and goes on with them: a trigger has stopped
/// the measurement.
class SweepWatch : public QObject
{
    Q_OBJECT

public:
    /// \a start goes on with a stopped measurement; it is enabled only while there is one.
    SweepWatch(NoticeBar *notices, QAction *start);

    /// Null, or a replay's, for nothing to watch.
    void setProcessor(ZSweepProcessor *processor);

    bool isStoppedByTrigger() const { return m_stopped; }

private:
    void bindDevice();
    void onSweepFinished();
    void onSweeping(bool sweeping);
    void startMeasurement();
    void setStopped(bool stopped);

    NoticeBar *const m_notices;
    QAction *const m_start;
    QPointer<ZSweepProcessor> m_processor;
    QPointer<ZMarviloxDevice> m_device;
    ZConnectionGroup m_processorConnections;
    ZConnectionGroup m_deviceConnections;
    /// The label of a trigger that has fired in the running sweep and stops the device at its end.
    QString m_stoppingTrigger;
    QString m_stoppedBy;
    bool m_stopped = false;
};
