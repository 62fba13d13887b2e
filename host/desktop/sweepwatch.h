#pragma once

#include "core/types/zfrequency.h"
#include "core/types/zmeasurementvalue.h"
#include "core/util/zconnectiongroup.h"
#include "host/desktop/sweepclock.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <utility>

class NoticeBar;
class QAction;
class ZMarviloxDevice;
class ZSweepProcessor;

/// Tells the user why the sweeps of a live source have stopped coming: a trigger has stopped the measurement, the
/// connection to the server is lost, the stop of the range lies at or below its start, the analyser has fallen
/// silent, the sweeps that a server sends cannot be read, or the values of the analyser do not fit into the sweeps that
/// it names. Each is said over the graphs, with the command
/// that goes on.
class SweepWatch : public QObject
{
    Q_OBJECT

public:
    /// \a start goes on with a stopped measurement, and \a reconnect with a lost server; each is enabled only while it
    /// can help. The owner carries out \a reconnect.
    SweepWatch(NoticeBar *notices, QAction *start, QAction *reconnect);

    /// Null, or a replay's, for nothing to watch. \a name is the source's, for the user.
    void setProcessor(ZSweepProcessor *processor, const QString &name = {});

    bool isStoppedByTrigger() const { return m_stopped; }
    bool isConnectionLost() const { return m_lost; }
    /// The connection is up again.
    void connectionRestored();
    /// Says why the last attempt to connect again failed.
    void reconnectFailed(const QString &reason);

signals:
    void connectionChanged();

private:
    void bindDevice();
    void onSweepFinished();
    void onValueOutsideRange(const ZMeasurementValue &value, const ZFrequency &start, const ZFrequency &stop);
    void onSweeping(bool sweeping);
    void startMeasurement();
    void setStopped(bool stopped);
    void setLost(bool lost, const QString &reason = {});
    void checkSilence();
    void checkRange();

    NoticeBar *const m_notices;
    QAction *const m_start;
    QAction *const m_reconnect;
    QString m_name;
    QPointer<ZSweepProcessor> m_processor;
    QPointer<ZMarviloxDevice> m_device;
    ZConnectionGroup m_processorConnections;
    ZConnectionGroup m_deviceConnections;
    /// The label of a trigger that has fired in the running sweep and stops the device at its end.
    QString m_stoppingTrigger;
    QString m_stoppedBy;
    /// Whether a sweep has come since the source was chosen, so that the graphs show one.
    bool m_sweepCame = false;
    /// The sweeps of a server that came since the last one read, and could not be read, and why the last could not.
    int m_unreadable = 0;
    QString m_unreadableFault;
    /// The values that came since the last sweep and did not fit into it: where, and the range that its settings
    /// named.
    int m_outside = 0;
    ZFrequency m_outsideLowest;
    ZFrequency m_outsideHighest;
    std::pair<ZFrequency, ZFrequency> m_outsideRange;
    bool m_stopped = false;
    bool m_lost = false;
    SweepClock m_clock;
    QTimer m_silenceTimer;
};
