#pragma once

#include "core/recording/zsweeprecorderbackend.h"

#include <QFile>

#include <optional>

/**
 * Records processed sweeps, in the recorder's measure unit, as a table for spreadsheet programs
 * (see docs/recording-format.md).
 *
 * Each sweep is in the file when write() returns. Of a sweep that could not be written, nothing stays.
 */
class ZMARVILOX_EXPORT ZCsvRecorderBackend : public ZSweepRecorderBackend
{
public:
    explicit ZCsvRecorderBackend(const QString &fileName);

    RecordingMode recordingMode() const override;
    /// Replaces the file.
    bool start() override;
    bool stop() override;
    /// Skips a sweep without values.
    bool write(const ZSweep &sweep) override;

private:
    /// What the last header in the file stands for.
    struct Block
    {
        int groupId;
        int valueColumns;
        bool hasGpsHeader;
    };

    bool append(const QString &text);

    QFile m_file;
    std::optional<Block> m_block;
};
