#include "host/desktop/sweepwatch.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/network/znetworkdevice.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/processing/zsweepprocessor.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "host/desktop/noticebar.h"

#include <QAction>

namespace {

constexpr int SilenceCheckIntervalMs = 1000;
constexpr qint64 MillisecondsPerSecond = 1000;

} // namespace

SweepWatch::SweepWatch(NoticeBar *notices, QAction *start, QAction *reconnect)
    : m_notices(notices)
    , m_start(start)
    , m_reconnect(reconnect)
{
    m_start->setEnabled(false);
    m_reconnect->setEnabled(false);
    connect(m_start, &QAction::triggered, this, &SweepWatch::startMeasurement);
    m_silenceTimer.setInterval(SilenceCheckIntervalMs);
    connect(&m_silenceTimer, &QTimer::timeout, this, &SweepWatch::checkSilence);
}

void SweepWatch::setProcessor(ZSweepProcessor *processor, const QString &name)
{
    m_processorConnections.clear();
    m_stoppingTrigger.clear();
    m_sweepCame = false;
    m_name = name;
    m_processor = qobject_cast<ZReplayProcessor *>(processor) ? nullptr : processor;
    bindDevice();
    if (!m_processor)
        return;
    m_processorConnections << connect(m_processor, qOverload<>(&ZSweepProcessor::deviceChanged), this,
                                      &SweepWatch::bindDevice);
    m_processorConnections << connect(m_processor, &ZSweepProcessor::trigger, this, [this](const ZTrigger &trigger) {
        if (trigger.isDisableSweep())
            m_stoppingTrigger = trigger.label();
    });
    m_processorConnections << connect(m_processor, &ZSweepProcessor::sweepFinished, this, &SweepWatch::onSweepFinished);
    // A value that comes while the range is being asked for again, after one that did not fit, places no sweep; nor
    // does any once a second has not fitted after the range was asked for again, since each ends the sweep that it
    // comes in.
    m_processorConnections << connect(m_processor, &ZSweepProcessor::rawMeasurementData, this, [this] {
        const ZMarviloxVariablesCache *cache = m_device ? m_device->cache() : nullptr;
        if (m_outside < 2 && cache && cache->hasValue(SV::StartFrequency) && cache->hasValue(SV::StopFrequency))
            m_clock.valueArrived();
    });
    m_processorConnections << connect(m_processor, &ZSweepProcessor::valueOutsideRange, this,
                                      &SweepWatch::onValueOutsideRange);
}

void SweepWatch::connectionRestored()
{
    setLost(false);
}

void SweepWatch::reconnectFailed(const QString &reason)
{
    setLost(true, reason);
}

void SweepWatch::bindDevice()
{
    m_deviceConnections.clear();
    m_device = m_processor ? m_processor->device() : nullptr;
    setStopped(false);
    setLost(false);
    m_notices->withdraw(NoticeBar::Subject::Silence);
    m_notices->withdraw(NoticeBar::Subject::EmptyRange);
    m_clock = SweepClock();
    m_unreadable = 0;
    m_outside = 0;
    m_silenceTimer.stop();
    if (!m_device)
        return;
    m_deviceConnections << connect(m_device, &ZMarviloxDevice::sweeping, this, &SweepWatch::onSweeping);
    m_deviceConnections << connect(m_device->cache(), &ZMarviloxVariablesCache::variableChanged, this,
                                   [this](vid_t vid) {
                                       if (vid == SV::StartFrequency || vid == SV::StopFrequency)
                                           checkRange();
                                   });
    checkRange();
    if (auto *client = qobject_cast<ZNetworkDevice *>(m_device.data())) {
        m_deviceConnections << connect(client, &ZNetworkDevice::connectionLost, this, [this] { setLost(true); });
        m_deviceConnections << connect(client, &ZNetworkDevice::sweepUnreadable, this, [this](const QString &fault) {
            ++m_unreadable;
            m_unreadableFault = fault;
        });
    }
    m_clock.restart();
    m_silenceTimer.start();
}

/// The processor stops the device before it announces the sweep.
void SweepWatch::onSweepFinished()
{
    m_clock.sweepArrived();
    m_sweepCame = true;
    m_unreadable = 0;
    m_outside = 0;
    m_notices->withdraw(NoticeBar::Subject::Silence);
    if (m_stoppingTrigger.isEmpty())
        return;
    m_stoppedBy = std::exchange(m_stoppingTrigger, QString());
    if (m_device && !m_device->isSweeping())
        setStopped(true);
}

/// Such values still come, but make no sweep: they are no sign of life of the measurement.
void SweepWatch::onValueOutsideRange(const ZMeasurementValue &value, const ZFrequency &start, const ZFrequency &stop)
{
    m_clock.valueLeftOut();
    if (m_outside++ == 0) {
        m_outsideLowest = m_outsideHighest = value.frequency;
    } else {
        m_outsideLowest = std::min(m_outsideLowest, value.frequency);
        m_outsideHighest = std::max(m_outsideHighest, value.frequency);
    }
    m_outsideRange = {start, stop};
}

void SweepWatch::onSweeping(bool sweeping)
{
    if (!sweeping)
        return;
    setStopped(false);
    // A measurement that goes on again takes its time for the first sweep. One that the processor stopped and
    // started again itself, as it does after a value outside the range, goes on with the same silence.
    if (m_outside == 0)
        m_clock.restart();
}

void SweepWatch::startMeasurement()
{
    if (m_device)
        m_device->setSweeping(true);
}

void SweepWatch::setStopped(bool stopped)
{
    m_stopped = stopped;
    m_start->setEnabled(stopped);
    if (!stopped) {
        m_notices->withdraw(NoticeBar::Subject::Stopped);
        return;
    }
    m_notices->post(NoticeBar::Subject::Stopped,
                    tr("The trigger \"%1\" has stopped the measurement. The settings, triggers and traces are kept: "
                       "Start Measurement, or Start triggers in the Spectrum panel, goes on with it.")
                        .arg(m_stoppedBy),
                    {m_start});
}

void SweepWatch::setLost(bool lost, const QString &reason)
{
    const bool changed = lost != m_lost;
    m_lost = lost;
    m_reconnect->setEnabled(lost);
    if (lost) {
        QString text = m_sweepCame
                         ? tr("The connection to %1 is lost. The graphs show the last sweep that came.").arg(m_name)
                         : tr("The connection to %1 is lost. No sweep came before it was lost.").arg(m_name);
        if (!reason.isEmpty())
            text += QLatin1Char(' ') + tr("Connecting again failed: %1").arg(reason);
        m_notices->post(NoticeBar::Subject::Connection, text, {m_reconnect});
        m_notices->withdraw(NoticeBar::Subject::Silence);
    } else {
        m_notices->withdraw(NoticeBar::Subject::Connection);
        m_clock.restart();
        // What came before the connection was lost says nothing of what comes on the new one.
        m_unreadable = 0;
        m_outside = 0;
    }
    if (changed)
        emit connectionChanged();
}

/// Only a measurement that a trigger has not stopped can fall silent. An analyser that stopped for another reason,
/// such as the server connecting it again, sends no sweeps either, and the graphs must not look live.
void SweepWatch::checkSilence()
{
    const qint64 silence = m_clock.silenceMs();
    const bool triggerStops = m_stopped || !m_stoppingTrigger.isEmpty();
    if (!m_device || triggerStops || m_lost || silence == 0) {
        m_notices->withdraw(NoticeBar::Subject::Silence);
        return;
    }
    const QString seconds = QString::number(silence / MillisecondsPerSecond);
    // A server whose sweeps cannot be read, as one that writes its levels with a decimal comma, is not silent: the
    // user has to learn what is wrong with them.
    if (m_unreadable > 0) {
        const QString count = QString::number(m_unreadable);
        QString text;
        //: %1 names the server, %2 is a number of seconds, %3 says what is wrong, such as 'the level "x" is no number'.
        if (m_sweepCame && m_unreadable == 1)
            text = tr("A sweep came from %1 in the last %2 s, and could not be read: %3. The graphs show the last one "
                      "that could be read.");
        else if (m_sweepCame)
            //: %4 is a number of sweeps.
            text = tr("%4 sweeps came from %1 in the last %2 s, and none could be read: in the last, %3. The graphs "
                      "show the last one that could be read.");
        else if (m_unreadable == 1)
            text = tr("A sweep came from %1 in %2 s, and could not be read: %3. None has come since it was chosen "
                      "that could be.");
        else
            //: %4 is a number of sweeps.
            text = tr("%4 sweeps came from %1 in %2 s, and none since it was chosen could be read: in the last, %3.");
        m_notices->post(NoticeBar::Subject::Silence, text.arg(m_name, seconds, m_unreadableFault, count));
        return;
    }
    // An analyser whose values do not fit into the sweeps that it names, as a server that announces another range
    // than it sweeps, or one that sends its points in falling order, leaves the graphs blank: the user has to learn
    // where its values lie.
    if (m_outside > 0) {
        const auto &[start, stop] = m_outsideRange;
        //: %1 is a range such as "2400–2500 MHz".
        const QString sweeps = start < ZFrequency() || stop < ZFrequency()
                                 ? tr("its sweeps")
                                 : tr("its sweeps of %1").arg(ZFrequency::rangeText(start, stop));
        //: %1 names the analyser, %2 is "its sweeps of 2400–2500 MHz", %3 a range such as "3400–3500 MHz", %4 a
        //: number of seconds, %5 one of values.
        const QString text = m_sweepCame ? tr("Of the values that have come from %1 for %4 s, %5 did not fit into %2 "
                                              "(at %3): each ended the sweep that it came in, and no sweep was made. "
                                              "The graphs show the last one that came.")
                                         : tr("Of the values that have come from %1 for %4 s, %5 did not fit into %2 "
                                              "(at %3): each ended the sweep that it came in, and none has been made "
                                              "since it was chosen.");
        m_notices->post(NoticeBar::Subject::Silence,
                        text.arg(m_name, sweeps, ZFrequency::rangeText(m_outsideLowest, m_outsideHighest), seconds,
                                 QString::number(m_outside)));
        return;
    }
    m_notices->post(
        NoticeBar::Subject::Silence,
        m_sweepCame
            ? tr("No sweep has come from %1 for %2 s. The graphs show the last one that came.").arg(m_name, seconds)
            : tr("No sweep has come from %1 for %2 s, and none since it was chosen.").arg(m_name, seconds));
}

/// A slip in a digit of the stop (80 MHz for 800 MHz) leaves the graphs blank, and the analyser sweeping no range.
void SweepWatch::checkRange()
{
    const ZMarviloxVariablesCache *cache = m_device ? m_device->cache() : nullptr;
    if (!cache || !cache->hasValue(SV::StartFrequency) || !cache->hasValue(SV::StopFrequency)) {
        m_notices->withdraw(NoticeBar::Subject::EmptyRange);
        return;
    }
    const ZFrequency start = cache->frequency(SV::StartFrequency);
    const ZFrequency stop = cache->frequency(SV::StopFrequency);
    // An unknown frequency is negative.
    if (stop > start || start < ZFrequency() || stop < ZFrequency()) {
        m_notices->withdraw(NoticeBar::Subject::EmptyRange);
        return;
    }
    //: %1 names the analyser, %2 and %3 are frequencies.
    m_notices->post(NoticeBar::Subject::EmptyRange,
                    tr("The stop of %1, %2, lies at or below its start, %3: the analyser sweeps no range, and no "
                       "sweep comes until one of them is moved in the Settings panel.")
                        .arg(m_name, stop.formatString(), start.formatString()));
}

#include "moc_sweepwatch.cpp"
