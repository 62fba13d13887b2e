// What the server does with the sweeps: its copies, the maximum record, the triggers and the local recording.

#include "core/server/zserverconfig.h"
#include "core/server/ztcpserver_p.h"
#include "core/server/ztriggerfile_p.h"

#include <cmath>

void ZTcpServer::sweepEnd(ZSweep &sweep)
{
    d->finishedSweep = sweep;
    d->sweepPackage.clear();

    const ZSweepProcessor &source = *processor();
    const auto copyOf = [&source](const ZSweep &trace) {
        const bool unsuppressed = source.peakSuppression() == ZSweepProcessor::SuppressionDisabled;
        return unsuppressed ? source.applyPeakSuppressionOnSweep(trace) : trace;
    };
    d->sweeps.current = copyOf(sweep);
    d->sweeps.maximum = copyOf(source.trace(ZTrace::Maximum));
    d->sweeps.minimum = copyOf(source.trace(ZTrace::Minimum));
    d->sweeps.average = copyOf(source.trace(ZTrace::Average));

    // Without a point above the base level the peak is unset. Its 0 would hide every real level in dBm, as an infinite
    // level from a damaged recording would hide every other.
    const ZMeasurementValue peak = d->sweeps.current.maximum();
    if (!peak.isUnset() && std::isfinite(peak.value) && peak.value > d->maximumRecord.level) {
        d->maximumRecord.frequency = peak.frequency;
        d->maximumRecord.level = peak.value;
        d->maximumRecord.time = QDateTime::currentDateTime();
    }
}

ZSweep ZTcpServer::trace(ZTrace::Id id) const
{
    switch (id) {
    case ZTrace::Maximum:
        return d->sweeps.maximum;
    case ZTrace::Minimum:
        return d->sweeps.minimum;
    case ZTrace::Average:
        return d->sweeps.average;
    default:
        return d->sweeps.current;
    }
}

QByteArray ZTcpServer::sweepPackage() const
{
    constexpr int NumberWithoutChip = 1;
    if (!d->served)
        return {};

    if (d->sweepPackage.isEmpty()) {
        const int index = device()->chipinfo().index;
        d->sweepPackage =
            ZTcpProtocols::sweepDataBytes(index < 0 ? NumberWithoutChip : index, d->finishedSweep,
                                          QLatin1String(ZTcpPackage::DataVersion), device()->frequencyUnit());
    }
    return d->sweepPackage;
}

ZTcpServer::MaximumRecord ZTcpServer::maximumRecord() const
{
    return d->maximumRecord;
}

void ZTcpServer::resetMaxValues()
{
    d->maximumRecord = {};
    d->maximumRecord.resetTime = QDateTime::currentDateTime();
}

void ZTcpServer::triggerChanged()
{
    if (!d->served)
        return;

    const ZTriggerFile file =
        ZTriggerFile::read(ZServerConfig::filePath(*d->configuration, ZServerConfig::TriggerFile), *device());
    for (const QString &group : file.skippedGroups)
        d->logs.eventLog().logError(
            QStringLiteral("Trigger %1 skipped: its value must be two numbers in quotes").arg(group));

    processor()->setTriggersEnabled(false);
    processor()->removeAllTrigger();
    for (const ZTrigger &trigger : file.triggers)
        processor()->insertTrigger(trigger);
    processor()->setTriggersEnabled(true);
}

void ZTcpServer::trigger(const ZTrigger &trigger, const ZMeasurementValue &mvalue)
{
    d->logs.eventLog().logError(
        QStringLiteral("void ZTcpServer::trigger(ZTrigger, ZMeasurementValue)#DEBUG# Trigger: %1 Frq:%2 value: %3")
            .arg(trigger.label(), mvalue.frequency.formatString(QStringLiteral("%1 %2")),
                 QString::number(mvalue.value)));
}

bool ZTcpServer::startLocalRecording(ZRecordingController::REC_MODE mode)
{
    d->logs.eventLog().log(QStringLiteral("Start local recorder"));
    if (!d->served)
        return false;

    const auto stopped = [this](const QString &reason) {
        broadCast(ZTcpProtocols::informationPackage(QLatin1String("Local recorder has stopped: ") + reason));
    };
    return d->recording.start(mode, processor(), device(), d->configuration.get(), stopped);
}

void ZTcpServer::stopLocalRecording()
{
    d->logs.eventLog().log(QStringLiteral("Stop local recorder"));
    d->recording.stop();
}

bool ZTcpServer::recorderIsStarted() const
{
    return d->recording.controller().isStarted();
}

ZRecordingController::REC_MODE ZTcpServer::recorderMode() const
{
    return d->recording.controller().mode();
}

QString ZTcpServer::recorderFailure() const
{
    return d->recording.controller().failure();
}

QString ZTcpServer::batchProfilename() const
{
    return d->recording.controller().batchProfilename();
}

int ZTcpServer::delayInterval() const
{
    return d->recording.controller().delayInterval();
}

QDateTime ZTcpServer::delayStartTime() const
{
    return d->recording.controller().delayStartTime();
}
