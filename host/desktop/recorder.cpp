/*
 * Runs a sweep recorder behind one action, and goes on in another file when the settings of a
 * recording change. start() and continueInNextPart() both use open(), which picks the backend by
 * the ending of the file name, and stop() lets go of that backend. What the action shows is worked
 * out anew in updateAction() from the state of the recorder, so the methods that change this state
 * call it afterwards. The text of an error stays in m_failure until takeFailure() fetches it.
 */
#include "host/desktop/recorder.h"

#include "core/processing/zsweepprocessor.h"
#include "core/recording/zcsvrecorderbackend.h"
#include "core/recording/ztdrrecorderbackend.h"
#include "gui/widgets/zswitchtoolbutton.h"
#include "host/desktop/dialogs.h"

#include <QAction>

namespace {

constexpr int ClockIntervalMs = 500;
constexpr qint64 MillisecondsPerSecond = 1000;

} // namespace

Recorder::Recorder(QAction *action, QWidget *window)
    : m_action(action)
    , m_window(window)
{
    // setChecked() emits toggled() but not triggered(), so updateAction() can set the check mark
    // without starting or stopping a recording.
    connect(m_action, &QAction::triggered, this, &Recorder::toggle);
    connect(&m_recorder, &ZSweepRecorder::error, this, &Recorder::onError);
    // A write that fails stops the recording by itself.
    connect(&m_recorder, &ZSweepRecorder::stopped, this, &Recorder::updateAction);
    connect(&m_clockTimer, &QTimer::timeout, this, &Recorder::updateAction);
    connect(&m_parts, &ZRecordingParts::settingsChanged, this, &Recorder::continueInNextPart);
    m_clockTimer.setInterval(ClockIntervalMs);
    updateAction();
}

void Recorder::setProcessor(ZSweepProcessor *processor)
{
    stop();
    // Otherwise a former processor would go on feeding the sweep clock.
    m_processorConnections.clear();
    m_recorder.setProcessor(processor);
    m_parts.setProcessor(processor);
    if (processor)
        m_processorConnections << connect(processor, &ZSweepProcessor::sweepFinished, this, [this] {
            m_sweepClock.sweepArrived();
        }) << connect(processor, &ZSweepProcessor::rawMeasurementData, this, [this] { m_sweepClock.valueArrived(); });
    updateAction();
}

void Recorder::start(const QString &path)
{
    if (!m_recorder.isStopped() || !m_recorder.processor())
        return;

    m_firstPath = path;
    m_part = 1;
    if (open(path)) {
        // The clocks start only here and not in open(), so the time shown runs on over all parts
        // of a recording.
        m_duration.start();
        m_sweepClock.restart();
    }
    updateAction();
}

bool Recorder::open(const QString &path)
{
    m_path = path;
    m_parts.beginPart();
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        m_recorder.setBackend(new ZCsvRecorderBackend(path));
    else
        m_recorder.setBackend(new ZTdrRecorderBackend(path));
    m_recorder.start();
    return !m_recorder.isStopped();
}

void Recorder::continueInNextPart(bool partHasSweeps, const QString &changed)
{
    if (m_recorder.isStopped())
        return;
    stop();
    // A file that could not be finished has been reported, and ends the recording.
    if (!m_failure.isEmpty())
        return;
    if (!partHasSweeps) {
        open(m_path);
    } else {
        ++m_part;
        // The name is made from the first path, since m_path may already carry a part number. The
        // counter goes in by address, so the call can move it on.
        const QString path = ZRecordingParts::partPath(m_firstPath, &m_part);
        if (open(path))
            emit continuedIn(path, changed);
    }
    updateAction();
}

void Recorder::stop()
{
    if (m_recorder.isStopped())
        return;
    m_recorder.stop();
    // This ends the recording also when stop() has failed.
    m_recorder.setBackend(nullptr);
    updateAction();
    emit stopped();
}

void Recorder::toggle()
{
    if (!m_recorder.isStopped()) {
        stop();
        return;
    }
    const QString path = Dialogs::askFileToSave(m_window, tr("Record"), tr("Recordings (*.tdr);;Tables (*.csv)"),
                                                Dialogs::timeStampName());
    if (!path.isEmpty())
        start(path);
    // Triggering a checkable action has already flipped its mark, so it is put back here when the
    // dialog was cancelled or the recording did not start.
    updateAction();
}

void Recorder::onError()
{
    if (!m_failure.isEmpty())
        return;
    m_failure = tr("Could not record to %1: %2").arg(m_path, m_recorder.errorString());

    // The error comes from within the processing of a sweep.
    QTimer::singleShot(0, this, [this] {
        stop();
        // If takeFailure() was called in the meantime, its caller has the text, and no dialog
        // comes up for it.
        if (const QString failure = takeFailure(); !failure.isEmpty())
            Dialogs::showFailure(m_window, failure);
    });
}

void Recorder::updateAction()
{
    const bool running = !m_recorder.isStopped();
    m_action->setEnabled(m_recorder.processor());
    m_action->setChecked(running);
    if (running) {
        // Whole seconds, rounded down: a silence of 4700 ms reads as 4 s.
        if (const qint64 silence = m_sweepClock.silenceMs(); silence > 0)
            m_action->setIconText(tr("No sweep for %1 s").arg(silence / MillisecondsPerSecond));
        else
            m_action->setIconText(ZSwitchToolButton::formatDuration(QStringLiteral("HH:MM:SS"), m_duration.elapsed()));
        m_clockTimer.start();
    } else {
        m_action->setIconText(QString());
        m_clockTimer.stop();
    }
}

#include "moc_recorder.cpp"
