#pragma once

#include "core/device/zmarviloxtypes.h"
#include "gui/zguiglobal.h"

#include <QByteArray>
#include <QString>

#include <optional>

class ZMarviloxFileIndex;

/// The ids that the user's own files can have, after MarviloxFile::LastSystemFile.
namespace MarviloxUserFile {
constexpr quint16 First = MarviloxFile::LastSystemFile + 1;
/// The logger's files follow; the index names them too.
constexpr quint16 Last = MarviloxFile::FirstLoggerData - 1;
constexpr quint16 LastLoggerData = 1999;
} // namespace MarviloxUserFile

/// How a file is shown and written.
enum class MarviloxFileType : int {
    PcodeSource = 0, ///< A program text, assembled when it is written.
    Hexadecimal = 1, ///< Two digits for each byte; white space does not count.
    LoggerData = 2,  ///< The decoded rows of a logger file. They cannot be encoded again.
    RawData = 3,     ///< The bytes themselves.
};

/// A file of an analyser in the form in which the user edits it.
struct ZGUI_EXPORT ZMarviloxFile
{
    /// The bytes that came from the device, and the view that was made of them.
    struct Origin
    {
        QByteArray bytes;
        QByteArray data;
        MarviloxFileType fileType;
    };

    /// The text view of the \a bytes of a file. A known file has a fixed type and name. Any other is a program if it
    /// disassembles, else logger data if it decodes, else hexadecimal, and has the name that \a index gives it.
    static ZMarviloxFile fromDevice(quint16 fileId, const QByteArray &bytes, bool lowFrequencyDevice,
                                    const ZMarviloxFileIndex &index);

    /// The name of a user file that has none yet.
    static QString defaultDescription(quint16 fileId);

    /// The data up to the first zero byte.
    QString text() const;

    /// Whether data and type are still those of the origin.
    bool isAsRead() const;

    /// The bytes to write: those that were read, as long as isAsRead(). The result is empty and \a ok false for a
    /// program that assembles to nothing, for anything but pairs of hexadecimal digits, and for edited logger data.
    QByteArray serialize(bool *ok = nullptr) const;

    /// The origin does not count.
    bool operator==(const ZMarviloxFile &other) const;
    bool operator!=(const ZMarviloxFile &other) const { return !(*this == other); }

    quint16 fileId = MarviloxFile::None;
    QString description;
    QByteArray data; ///< Text is in Latin-1.
    MarviloxFileType fileType = MarviloxFileType::PcodeSource;
    std::optional<Origin> origin = std::nullopt;
};
