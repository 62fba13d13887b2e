/*
 * Gives the recorder's file formats their common parts: passing errors on to the attached
 * recorder, and opening and closing the output file. Both file helpers report a failure through
 * fail(), so with a recorder attached its text is already stored there when they return false.
 */
#include "core/recording/zsweeprecorderbackend.h"

#include "core/recording/zsweeprecorder.h"

#include <QFile>

ZSweepRecorderBackend::~ZSweepRecorderBackend() = default;

bool ZSweepRecorderBackend::pause(bool)
{
    return true;
}

void ZSweepRecorderBackend::setIncludeGpsData(bool include)
{
    m_includeGpsData = include;
}

bool ZSweepRecorderBackend::includeGpsData() const
{
    return m_includeGpsData;
}

void ZSweepRecorderBackend::setSweepRecorder(ZSweepRecorder *recorder)
{
    m_recorder = recorder;
}

void ZSweepRecorderBackend::setLastErrorString(const QString &text)
{
    if (!m_recorder)
        return;
    m_recorder->setLastErrorString(text);
    m_recorder->setLastErrorCode(ZSweepRecorder::BackendError);
}

bool ZSweepRecorderBackend::fail(const QString &text)
{
    setLastErrorString(text);
    return false;
}

bool ZSweepRecorderBackend::openFile(QFile &file)
{
    constexpr auto Mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text | QIODevice::Unbuffered;
    // An open file is refused before open() is tried, so the recording in it is not truncated.
    return (!file.isOpen() && file.open(Mode)) || fail(file.errorString());
}

bool ZSweepRecorderBackend::closeFile(QFile &file)
{
    // Nothing to close counts as success.
    if (!file.isOpen())
        return true;
    file.close();
    return file.error() == QFile::NoError || fail(file.errorString());
}
