// The commands of the category "MARVILOX:CALC". They act on what all clients share.

#include "core/server/connection/zserverconnection_p.h"
#include "core/server/recording/zrecordingschedule_p.h"
#include "core/server/zserverdebug_p.h"

#include "core/server/zserverprofile_p.h"
#include "core/server/ztcpserver.h"

#include <QLocale>

namespace {

using C = ZServerCommands;

/// The values of RECORD and BATCH_RECORD.
enum RecordingRequest { StopRecording = 0, StartRecording = 1 };

} // namespace

void ZServerConnectionPrivate::handleCalculation(const ZCommandLine &line)
{
    log(serverDebugLine(QLatin1String("Incoming MARVILOX-CALCULATION-COMMAND: ") + line.command));
    if (!mayUse(line))
        return;

    // A command may set off slots around the server and the processor, and the connection may be
    // gone when calculate() returns. The pointer is then null, and nothing of this object is
    // touched.
    const QPointer<ZServerConnection> alive = q;
    const std::optional<QString> text = calculate(commandId(line.command, C::MARVILOX_CALCULATION), line);
    if (alive && text)
        answer(*text, line.command);
}

// Returns the text to send, or nothing where the client is to get no answer, as for an id that
// belongs to no calculation command. commandId() gives NoCommand for a command of another
// category, which ends in the default case.
std::optional<QString> ZServerConnectionPrivate::calculate(int id, const ZCommandLine &line)
{
    switch (id) {
    case C::CalcPeakSuppression:
        return peakSuppression(line);
    case C::CalcRecord:
        return localRecording(ZRecordingController::SingleRecording, line);
    case C::CalcBatchRecord:
        return localRecording(ZRecordingController::BatchRecording, line);
    case C::CalcTraceCurrent:
        return q->tracePackage(server->trace(ZTrace::Current));
    case C::CalcTraceMaximum:
        return q->tracePackage(server->trace(ZTrace::Maximum));
    case C::CalcTraceMinimum:
        return q->tracePackage(server->trace(ZTrace::Minimum));
    case C::CalcTraceAverage:
        return q->tracePackage(server->trace(ZTrace::Average));
    case C::CalcTraceAverageBufferSize:
        return averageBufferSize(line);
    case C::CalcTraceResetMaximum:
        processor->resetMaximum();
        return QStringLiteral("Resetted Maximum Trace");
    case C::CalcTraceResetMinimum:
        processor->resetMinimum();
        return QStringLiteral("Resetted Minimum Trace");
    case C::CalcTraceResetAverage:
        processor->resetTraceAverage();
        return QStringLiteral("Resetted Average Trace");
    case C::CalcSweepProfile:
        return sweepProfile(line);
    case C::CalcTriggerRefresh:
        // Reloading takes the read form; with a value the line is passed over without an answer.
        if (!line.isRead())
            return std::nullopt;
        if (const QString fault = server->triggerChanged(); !fault.isEmpty())
            return QStringLiteral("Error: ") + fault;
        return QStringLiteral("Trigger reloaded");
    default:
        return std::nullopt;
    }
}

QString ZServerConnectionPrivate::peakSuppression(const ZCommandLine &line)
{
    if (!line.isRead()) {
        const std::optional<int> mode = line.wholeNumber();
        if (!mode)
            return line.refusal();
        // Any number above 0 switches on, 0 and negative ones switch off: 3 counts as 1, and -1 as
        // 0.
        const bool enable = *mode > 0;
        server->loadPeakSuppression(enable);
        if (!enable)
            processor->setPeakSuppression(ZSweepProcessor::SuppressionDisabled);
        // The maxima so far were gathered under the former setting, so they start anew.
        server->resetMaxValues();
    }
    // Read back from the processor after a write too, so the client is told the mode in force and
    // not the one it asked for.
    return C::peakSuppressionString(processor->peakSuppression());
}

std::optional<QString> ZServerConnectionPrivate::localRecording(ZRecordingController::REC_MODE mode,
                                                                const ZCommandLine &line)
{
    const QString started = QStringLiteral("Local recorder is started");
    const QString notStarted = QStringLiteral("Local recorder is not started");

    // A start that has failed leaves no mode; a file that has failed leaves the mode, and the next file is tried.
    const auto notStartedBecause = [&] {
        const QString failure = server->recorderFailure();
        if (failure.isEmpty())
            return notStarted;
        const bool startFailed = server->recorderMode() == ZRecordingController::NoRecording;
        // One arg() call fills in all three texts, so that a percent sign in the failure is not
        // taken for a place to fill.
        return QStringLiteral("%1 (%2: %3) ")
            .arg(notStarted, startFailed ? QLatin1String("failed") : QLatin1String("stopped"), failure);
    };

    // A batch that waits for its start or pauses runs as much as one that records: another start would end it, and
    // the tasks to come would never run, without a word.
    using State = ZRecordingController::State;
    const State state = server->recorderState();
    const bool batchRuns = state == State::AwaitingBatch || state == State::Pausing;
    if (line.isRead()) {
        // A recording that runs, one whose start lies ahead and a batch that waits or pauses all
        // count as started.
        const bool startedOrWaiting = server->recorderIsStarted() || server->delayInterval() > 0 || batchRuns;
        return startedOrWaiting ? QString(started + q->recorderRunningMode()) : notStartedBecause();
    }

    const std::optional<int> request = line.wholeNumber();
    if (!request)
        return line.refusal();
    switch (*request) {
    case StopRecording:
        server->stopLocalRecording();
        return QStringLiteral("Local recorder is stopped");
    case StartRecording: {
        if (server->recorderIsStarted() || batchRuns)
            return QString(QLatin1String("Local recorder is already started") + q->recorderRunningMode());
        const QString answer = server->startLocalRecording(mode) ? started : notStartedBecause();
        // A batch can start although some of its tasks were refused, and the client is told of
        // both: "Local recorder is started; refused: A; B" for two refused tasks A and B. A single
        // recording has no tasks to ask for.
        const QStringList refused =
            mode == ZRecordingController::BatchRecording ? server->refusedRecordingTasks() : QStringList();
        return refused.isEmpty() ? answer
                                 : QStringLiteral("%1; refused: %2").arg(answer, refused.join(QStringLiteral("; ")));
    }
    default:
        // A 2 is refused with "one of 0 and 1" as the range.
        return line.refusal(QStringLiteral("one of %1 and %2").arg(StopRecording).arg(StartRecording));
    }
}

// The texts begin and end with a space because localRecording() appends them to its own sentence:
// "Local recorder is started (batch, starts at: 06:30) ".
QString ZServerConnection::recorderRunningMode() const
{
    const ZTcpServer &server = *d->server;
    switch (server.recorderMode()) {
    case ZRecordingController::NoRecording:
        return QStringLiteral(" (none) ");
    case ZRecordingController::SingleRecording:
        return QStringLiteral(" (manual) ");
    case ZRecordingController::BatchRecording:
        // The order counts: a batch that records names its profile, and only one that does not is
        // asked for its start time and then for a pause. A batch in none of these states gets an
        // empty text.
        if (server.recorderIsStarted())
            return QStringLiteral(" (batch, Profile: %1) ").arg(server.batchProfilename());
        if (server.delayInterval() > 0) {
            // The C locale keeps the time the same whatever the language of the machine.
            return QStringLiteral(" (batch, starts at: %1) ")
                .arg(QLocale::c().toString(server.delayStartTime(), QStringLiteral("hh:mm")));
        }
        if (server.recorderState() == ZRecordingController::State::Pausing)
            return QStringLiteral(" (batch, %1) ").arg(QLatin1String(ZRecordingSchedule::PauseName));
        break;
    }
    return {};
}

QString ZServerConnectionPrivate::averageBufferSize(const ZCommandLine &line)
{
    if (line.isRead())
        return QStringLiteral("TraceAverageBufferSize:%1").arg(processor->traceAverageBufferCurrentSize());

    const std::optional<unsigned> size = line.count();
    if (!size)
        return line.refusal();
    // An average of no sweeps would never move again: the trace would keep the running sweep as it was at this line.
    if (*size == 0)
        return line.refusal(QStringLiteral("1 or more sweeps"));
    // The write answers with the number asked for, the read with the size that the processor
    // reports.
    processor->setTraceAverageBufferSize(*size);
    return QStringLiteral("TraceAverageBufferSize:%1").arg(*size);
}

QString ZServerConnectionPrivate::sweepProfile(const ZCommandLine &line)
{
    if (line.isRead())
        return processor->profile() ? processor->profile()->label() : QStringLiteral("Custom profile");

    const QString &name = line.value;
    // The name comes from the client and becomes part of a file name. A separator of either kind,
    // as in "../wlan", rules out the lookup, even where the path would stay inside the folder.
    const bool leavesFolder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    QString why;
    std::unique_ptr<ZProfile> profile =
        leavesFolder ? nullptr : ZServerProfile::load(*settings, name + QLatin1String(".profile"), *device, &why);
    if (!profile) {
        const QString answer = QStringLiteral("Profile %1 does not exist on JYD").arg(name);
        // Such a name gets the plain answer: load() was not called, so there is no reason to tell,
        // and no near name is looked for.
        if (leavesFolder)
            return answer;
        // A slip in the name ("WLAN" for "wlan") is told with the names it is near.
        if (why == QLatin1String(ZServerProfile::MissingFile)) {
            const QStringList nearest = ZServerProfile::nearestNames(*settings, name + QLatin1String(".profile"));
            return nearest.isEmpty()
                     ? answer
                     : answer + QStringLiteral("; the nearest is %1").arg(nearest.join(QLatin1String(" or ")));
        }
        // Where there is a file, its reader is told why it is not applied, after the answer that clients know.
        logError(QStringLiteral("The profile %1 is not applied: %2").arg(name, why));
        return answer + QStringLiteral(": %1").arg(why);
    }

    // Both lists are taken before apply(), which is handed the profile by std::move, so that it
    // must not be used here afterwards. Neither list holds the profile back: it is applied, and
    // what they contain is added to the answer.
    const QStringList slips = profile->slips();
    const QStringList beyond = profile->beyondBounds(*device);
    ZServerProfile::apply(std::move(profile), *processor);
    // The profile's name becomes the label that every client sees.
    nameProfile(name);
    QString answer = QStringLiteral("Applied profile %1").arg(name);
    if (!slips.isEmpty()) {
        const QString slipText = slips.join(QLatin1String("; "));
        logError(QStringLiteral("The profile %1 is read other than written: %2").arg(name, slipText));
        answer += QStringLiteral("; read other than written: %1").arg(slipText);
    }
    if (!beyond.isEmpty()) {
        const QString beyondText = beyond.join(QLatin1String("; "));
        logError(QStringLiteral("The profile %1 holds what the analyser does not take: %2").arg(name, beyondText));
        answer += QStringLiteral("; not taken: %1").arg(beyondText);
    }
    return answer;
}

QString ZServerConnection::tracePackage(const ZSweep &sweep) const
{
    return ZTcpProtocols::traceText(sweep);
}
