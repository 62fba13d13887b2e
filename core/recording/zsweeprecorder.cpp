/*
 * Runs a recording through the states stopped, recording and paused, and hands the sweeps of the
 * bound processor to one exchangeable back end that stores them. Processor signals pass through
 * recordSweep() to writeSweep(), while start(), stop() and pause() ask the back end first and
 * change the state only once it has succeeded. Their signal comes last, so its receivers already
 * see the new state. A write that fails during a recording ends it through abandon().
 */
#include "core/recording/zsweeprecorder.h"

#include "core/processing/zsweepprocessor.h"
#include "core/recording/zsweeprecorderbackend.h"
#include "core/util/zconnectiongroup.h"

#include <QPointer>

class ZSweepRecorderPrivate
{
public:
    enum State { Recording, Stopped, Paused };

    State state = Stopped;
    int errorCode = ZSweepRecorder::NoError;
    QString errorString = ZSweepRecorder::tr("Unknown Error");
    const emu_entry *measureUnit = emu_find(ZUnit::Dbm);
    ZConnectionGroup processorConnections;
    std::unique_ptr<ZSweepRecorderBackend> backend;
};

ZSweepRecorder::ZSweepRecorder(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZSweepRecorderPrivate>())
{
}

ZSweepRecorder::~ZSweepRecorder()
{
    // While it finishes its file, the back end may still report to the recorder.
    d->backend.reset();
}

void ZSweepRecorder::setBackend(ZSweepRecorderBackend *backend)
{
    // Resetting the pointer to the object it already holds would delete the back end still in use.
    if (backend == d->backend.get())
        return;
    // Takes ownership; the previous back end is destroyed here, without a call of stop() from the
    // recorder.
    d->backend.reset(backend);
    if (backend)
        backend->setSweepRecorder(this);
    if (!isStopped()) {
        d->state = ZSweepRecorderPrivate::Stopped;
        emit stopped();
    }
}

ZSweepRecorderBackend *ZSweepRecorder::backend() const
{
    return d->backend.get();
}

bool ZSweepRecorder::isStarted() const
{
    return d->state == ZSweepRecorderPrivate::Recording;
}

bool ZSweepRecorder::isStopped() const
{
    return d->state == ZSweepRecorderPrivate::Stopped;
}

bool ZSweepRecorder::isPaused() const
{
    return d->state == ZSweepRecorderPrivate::Paused;
}

int ZSweepRecorder::errorCode() const
{
    return d->errorCode;
}

QString ZSweepRecorder::errorString() const
{
    return d->errorString;
}

void ZSweepRecorder::setLastErrorCode(int code)
{
    d->errorCode = code;
}

void ZSweepRecorder::setLastErrorString(const QString &text)
{
    d->errorString = text;
}

const emu_entry *ZSweepRecorder::measureUnit() const
{
    // A null unit means that none was chosen: the device's unit then applies, and dBm if there is
    // none either.
    const emu_entry *unit = d->measureUnit;
    if (!unit && isProcessorReady())
        unit = processor()->device()->measureUnit();
    return unit ? unit : emu_find(ZUnit::Dbm);
}

void ZSweepRecorder::setMeasureUnit(const emu_entry *unit)
{
    d->measureUnit = unit;
}

void ZSweepRecorder::writeSweep(const ZSweep &sweep)
{
    if (!evalBackend() || d->backend->write(sweep))
        return;
    // Outside a recording there is no file to finish, so the failure is only reported.
    if (isStopped())
        emit error();
    else
        abandon();
}

void ZSweepRecorder::start()
{
    if (isStarted() || !evalBackend() || !check(d->backend->start()))
        return;
    d->state = ZSweepRecorderPrivate::Recording;
    emit started();
}

void ZSweepRecorder::stop()
{
    if (isStopped() || !evalBackend() || !check(d->backend->stop()))
        return;
    d->state = ZSweepRecorderPrivate::Stopped;
    emit stopped();
}

void ZSweepRecorder::pause(bool enable)
{
    // Pausing applies only while recording and resuming only while paused; any other request is
    // ignored without an error.
    const bool applies = enable ? isStarted() : isPaused();
    if (!applies || !evalBackend() || !check(d->backend->pause(enable)))
        return;
    d->state = enable ? ZSweepRecorderPrivate::Paused : ZSweepRecorderPrivate::Recording;
    emit paused(enable);
}

void ZSweepRecorder::processorChanged(ZSweepProcessor *, ZSweepProcessor *)
{
    // Comes before the new unit is set, so that one file does not mix the units of two processors.
    stop();
    d->processorConnections.clear();

    // A receiver of stopped() may have bound yet another one.
    ZSweepProcessor *current = processor();
    if (!current)
        return;
    setMeasureUnit(current->displayUnit());
    d->processorConnections << connect(current, &ZSweepProcessor::rawSweepFinished, this,
                                       &ZSweepRecorder::rawSweepFinished)
                            << connect(current, &ZSweepProcessor::sweepFinished, this, &ZSweepRecorder::sweepFinished)
                            << connect(current, &ZSweepProcessor::displayUnitChanged, this,
                                       &ZSweepRecorder::setMeasureUnit);
}

void ZSweepRecorder::sweepFinished(ZSweep &sweep)
{
    recordSweep(sweep, ZSweepRecorderBackend::ProcessedSweeps);
}

void ZSweepRecorder::rawSweepFinished(ZSweep &sweep)
{
    recordSweep(sweep, ZSweepRecorderBackend::RawSweeps);
}

void ZSweepRecorder::recordSweep(const ZSweep &sweep, int recordingMode)
{
    // The processor's raw and processed signals both end here, and the back end's mode lets one
    // kind through. The state is tested first, so that a stopped recorder without a back end does
    // not report an error at each sweep.
    if (isStarted() && evalBackend() && d->backend->recordingMode() == recordingMode)
        writeSweep(sweep);
}

bool ZSweepRecorder::evalBackend()
{
    if (!d->backend) {
        d->errorCode = NoBackendError;
        d->errorString = tr("No Data Format assigned");
    }
    return check(d->backend != nullptr);
}

void ZSweepRecorder::abandon()
{
    // The reason to report is the write's, not what finishing the damaged file adds to it.
    const int code = d->errorCode;
    const QString text = d->errorString;
    d->backend->stop();
    d->errorCode = code;
    d->errorString = text;
    // Set before error() is emitted, so that a receiver finds the recorder stopped and may start
    // it again.
    d->state = ZSweepRecorderPrivate::Stopped;

    // A receiver of error() may delete the recorder or start anew; stopped() would then be wrong.
    const QPointer<ZSweepRecorder> alive(this);
    emit error();
    if (alive && isStopped())
        emit stopped();
}

// Passes the result through for use in conditions; code and text of the error must be set
// beforehand.
bool ZSweepRecorder::check(bool succeeded)
{
    if (!succeeded)
        emit error();
    return succeeded;
}

#include "moc_zsweeprecorder.cpp"
