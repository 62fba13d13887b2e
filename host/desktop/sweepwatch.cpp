#include "host/desktop/sweepwatch.h"

#include "core/device/zmarviloxdevice.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/processing/zsweepprocessor.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "host/desktop/noticebar.h"

#include <QAction>

SweepWatch::SweepWatch(NoticeBar *notices, QAction *start)
    : m_notices(notices)
    , m_start(start)
{
    m_start->setEnabled(false);
    connect(m_start, &QAction::triggered, this, &SweepWatch::startMeasurement);
}

void SweepWatch::setProcessor(ZSweepProcessor *processor)
{
    m_processorConnections.clear();
    m_stoppingTrigger.clear();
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
}

void SweepWatch::bindDevice()
{
    m_deviceConnections.clear();
    m_device = m_processor ? m_processor->device() : nullptr;
    setStopped(false);
    if (m_device)
        m_deviceConnections << connect(m_device, &ZMarviloxDevice::sweeping, this, &SweepWatch::onSweeping);
}

/// The processor stops the device before it announces the sweep.
void SweepWatch::onSweepFinished()
{
    if (m_stoppingTrigger.isEmpty())
        return;
    m_stoppedBy = std::exchange(m_stoppingTrigger, QString());
    if (m_device && !m_device->isSweeping())
        setStopped(true);
}

void SweepWatch::onSweeping(bool sweeping)
{
    if (sweeping)
        setStopped(false);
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

#include "moc_sweepwatch.cpp"
