// What the server does with the sweeps: its copies, the maximum record, the triggers and the local recording.

#include "core/network/ztcpprotocols.h"
#include "core/server/zserverconfig.h"
#include "core/server/zserverdebug_p.h"
#include "core/server/ztcpserver_p.h"
#include "core/server/ztriggerfile_p.h"

#include <QFileInfo>

// Takes finished sweeps into the server's own copies, from which the traces, the packages for the
// clients and the maximum record are answered. triggerChanged() replaces the processor's triggers
// with those of the trigger file, and the hits come back through trigger() into the log. The unit
// of the last check links the two: sweepEnd() checks the thresholds when it differs, and a reload
// clears it. The local recording is run by a controller that the recording component owns, and
// starting it needs a served device.
void ZTcpServer::sweepEnd(ZSweep &sweep)
{
    d->sweeps.take(sweep, *processor());
    // An empty sweep has no first value to take a unit from. Comparing with the last unit keeps
    // the same complaint from being logged for every sweep.
    if (!sweep.isEmpty() && sweep.at(0).unit != d->triggersCheckedUnit)
        d->checkTriggersCompare(sweep.at(0).unit);
}

// The thresholds keep the unit that the analyser had when the file was read. After a change of the sensor, as from the
// electric to the magnetic field, levels in T never reach one in V/m, and the trigger would watch without ever firing.
void ZTcpServerPrivate::checkTriggersCompare(int unit)
{
    triggersCheckedUnit = unit;
    for (const ZTrigger &trigger : q->processor()->triggers()) {
        // Disabled triggers are passed over, since they would not fire in any unit.
        if (trigger.isEnabled() && !trigger.comparesLevelsIn(unit))
            logs.eventLog().logError(QStringLiteral("Trigger %1 cannot fire while the analyser measures in %2: its "
                                                    "threshold is in %3, which those levels do not convert into")
                                         .arg(trigger.label(), emu_name(unit), emu_name(trigger.thresholdUnit())));
    }
}

ZSweep ZTcpServer::trace(ZTrace::Id id) const
{
    return d->sweeps.trace(id);
}

QByteArray ZTcpServer::sweepPackage() const
{
    // The device is dereferenced below, so without one the package is empty.
    if (!d->binding.served())
        return {};
    return d->sweeps.package(ZTcpProtocols::deviceNumber(*device()), device()->frequencyUnit());
}

ZTcpServer::MaximumRecord ZTcpServer::maximumRecord() const
{
    return d->sweeps.maximumRecord();
}

void ZTcpServer::resetMaxValues()
{
    d->sweeps.resetMaximum(QDateTime::currentDateTime());
}

QString ZTcpServer::triggerChanged()
{
    // The file can only be read with a device, which gives the thresholds and frequencies their
    // units. The empty text returned here is also the result of a successful load. Skipped groups
    // are only logged.
    if (!d->binding.served())
        return {};

    const QString path = ZServerConfig::filePath(*d->configuration, ZServerConfig::TriggerFile);
    const ZTriggerFile file = ZTriggerFile::read(path, *device());
    for (const ZTriggerFile::Skipped &skipped : file.skippedGroups)
        d->logs.eventLog().logError(QStringLiteral("Trigger %1 skipped: %2").arg(skipped.group, skipped.reason));
    if (!file.keysOutsideGroups.isEmpty()) {
        // The join supplies the inner quotes and the outer ones are added around it, so two keys
        // read as "startfrq", "value".
        d->logs.eventLog().logError(
            QStringLiteral("The trigger file %1 holds %2 before its first group, where no trigger reads them")
                .arg(QFileInfo(path).absoluteFilePath(),
                     QLatin1Char('"') + file.keysOutsideGroups.join(QLatin1String("\", \"")) + QLatin1Char('"')));
    }

    // The triggers are off while the list is exchanged. An unreadable file gives no triggers, so
    // the old ones are removed then too and nothing is watched.
    processor()->setTriggersEnabled(false);
    processor()->removeAllTrigger();
    for (const ZTrigger &trigger : file.triggers)
        processor()->insertTrigger(trigger);
    processor()->setTriggersEnabled(true);
    // Makes the next sweep with values check the new thresholds, even if its unit has not changed.
    d->triggersCheckedUnit = ZUnit::Invalid;

    if (file.unreadable.isEmpty())
        return {};
    // As a file without triggers it would be reloaded, and no hit could ever be logged.
    const QString fault = QStringLiteral("the trigger file %1 cannot be read (%2), so no trigger watches the sweeps")
                              .arg(QFileInfo(path).absoluteFilePath(), file.unreadable);
    // The log gets the text as a sentence with a capital letter, while the caller gets it in lower
    // case to build into its own.
    d->logs.eventLog().logError(fault.left(1).toUpper() + fault.mid(1));
    return fault;
}

void ZTcpServer::trigger(const ZTrigger &trigger, const ZMeasurementValue &mvalue)
{
    // A hit is logged through logError(), with the frequency in its unit and the level as a bare
    // number.
    d->logs.eventLog().logError(
        serverDebugLine(QStringLiteral("void ZTcpServer::trigger(ZTrigger, ZMeasurementValue)"),
                        QStringLiteral("Trigger: %1 Frq:%2 value: %3")
                            .arg(trigger.label(), mvalue.frequency.formatString(QStringLiteral("%1 %2")),
                                 QString::number(mvalue.value))));
}

bool ZTcpServer::startLocalRecording(ZRecordingController::REC_MODE mode)
{
    d->logs.eventLog().log(QStringLiteral("Start local recorder"));
    if (!d->binding.served())
        return false;

    // Both callbacks turn what the recording reports into an information package for the clients,
    // so the recording needs no access to the connections.
    const auto stopped = [this](const QString &reason) {
        broadCast(ZTcpProtocols::informationPackage(QLatin1String("Local recorder has stopped: ") + reason));
    };
    const auto continued = [this](const QString &fileName, const QString &reason) {
        broadCast(ZTcpProtocols::informationPackage(
            QStringLiteral("Local recorder continues in %1: %2").arg(fileName, reason)));
    };
    return d->recording.start(mode, processor(), device(), d->configuration.get(), stopped, continued);
}

void ZTcpServer::stopLocalRecording()
{
    // Needs no served device, unlike the start.
    d->logs.eventLog().log(QStringLiteral("Stop local recorder"));
    d->recording.stop();
}

ZRecordingController &ZTcpServer::localRecorder()
{
    // The recording keeps ownership, so the reference must not be held beyond the life of the
    // server.
    return d->recording.controller();
}

bool ZTcpServer::recorderIsStarted() const
{
    // Asked of the controller on each call, as in the getters below. The server keeps no copy that
    // could fall behind.
    return d->recording.controller().isStarted();
}

ZRecordingController::State ZTcpServer::recorderState() const
{
    return d->recording.controller().state();
}

ZRecordingController::REC_MODE ZTcpServer::recorderMode() const
{
    return d->recording.controller().mode();
}

QString ZTcpServer::recorderFailure() const
{
    return d->recording.controller().failure();
}

QStringList ZTcpServer::refusedRecordingTasks() const
{
    return d->recording.controller().refusedTasks();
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
