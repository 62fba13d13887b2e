/*
 * Writes raw sweeps through a document object into a file that this back end owns. start() opens
 * the file and attaches it to the document, write() appends sweeps, and stop() ends the document
 * before detaching and closing the file.
 */
#include "core/recording/ztdrrecorderbackend.h"

#include "core/recording/zsweeprecorder.h"

ZTdrRecorderBackend::ZTdrRecorderBackend(const QString &fileName)
    : m_file(fileName)
{
}

ZTdrRecorderBackend::~ZTdrRecorderBackend()
{
    // Named with its class because virtual dispatch no longer reaches derived classes in a
    // destructor.
    ZTdrRecorderBackend::stop();
}

ZSweepRecorderBackend::RecordingMode ZTdrRecorderBackend::recordingMode() const
{
    return RawSweeps;
}

bool ZTdrRecorderBackend::start()
{
    if (!sweepRecorder() || !sweepRecorder()->isProcessorReady())
        return fail(tr("No device to record from"));
    if (!openFile(m_file))
        return false;

    m_document.setOutputDevice(&m_file);
    m_document.addSettings(sweepRecorder()->processor());
    m_document.startWriter();
    if (checkWritten())
        return true;
    stop();
    return false;
}

bool ZTdrRecorderBackend::stop()
{
    if (!m_file.isOpen())
        return true;
    m_document.closeWriter();
    const bool complete = checkWritten();
    m_document.setOutputDevice(nullptr); // Or the document would delete the file object.
    // closeFile() stands first so that the file is closed even when the recording is incomplete.
    return closeFile(m_file) && complete;
}

bool ZTdrRecorderBackend::write(const ZSweep &sweep)
{
    if (!m_file.isOpen())
        return fail(m_file.errorString());
    if (sweep.isEmpty())
        return true;

    // The sweep is const, so the GPS data is removed from a copy.
    ZSweep recorded = sweep;
    if (!includeGpsData())
        recorded.setGeoData({});
    m_document.writeSweep(recorded);
    return checkWritten();
}

void ZTdrRecorderBackend::addMetadata(const QString &key, const QString &value)
{
    m_document.addMetadata({{key, value}});
}

bool ZTdrRecorderBackend::checkWritten()
{
    return !m_document.hasWriteError() || fail(m_file.errorString());
}
