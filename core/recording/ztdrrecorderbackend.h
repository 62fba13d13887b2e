#pragma once

#include "core/recording/tdr/ztdrdocument.h"
#include "core/recording/zsweeprecorderbackend.h"

#include <QCoreApplication>
#include <QFile>

/**
 * Records raw sweeps, and the settings needed to process them again, into a TDR file.
 *
 * Each sweep is in the file when write() returns, so a crash loses at most the sweep being written. Once a write has
 * failed, every later one fails too and the file stays as it is, readable up to there.
 */
class ZMARVILOX_EXPORT ZTdrRecorderBackend : public ZSweepRecorderBackend
{
    Q_DECLARE_TR_FUNCTIONS(ZTdrRecorderBackend)

public:
    explicit ZTdrRecorderBackend(const QString &fileName);
    /// Finishes a running recording.
    ~ZTdrRecorderBackend() override;

    RecordingMode recordingMode() const override;
    /// Replaces the file. Fails, leaving the file alone, unless the recorder has a processor with a device.
    bool start() override;
    /// Closes the file in any case; false if the recording is not complete.
    bool stop() override;
    /// Skips a sweep without values.
    bool write(const ZSweep &sweep) override;

    /// Adds an entry, such as "Title", to the recordings that are started from now on.
    void addMetadata(const QString &key, const QString &value);

private:
    bool checkWritten();

    QFile m_file;
    ZTdrDocument m_document;
};
