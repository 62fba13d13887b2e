#pragma once

#include "core/zmarviloxglobal.h"

#include <QStringList>

#include <functional>

class QIODevice;

namespace ZFileUtil {

/// Replaces the file at \a path, or leaves it exactly as it was and returns false with the reason
/// in \a errorText. The folder must exist.
ZMARVILOX_EXPORT bool saveAtomically(const QString &path, const QByteArray &content, QString *errorText = nullptr);

/// The same for content that is written piece by piece. \a write returns false to give up; it need
/// not check its writes, and must not close the device.
ZMARVILOX_EXPORT bool saveAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                                     QString *errorText = nullptr);

/// Writes \a bytes to an open device. A file is flushed, so that a full disk gives false.
ZMARVILOX_EXPORT bool writeAll(QIODevice &device, const QByteArray &bytes);

/// The bytes that \a device has ready now, without waiting; empty when it is not readable.
ZMARVILOX_EXPORT QByteArray readAvailable(QIODevice &device);

/// Makes outside text usable as one path component: path separators, control characters and a
/// leading '.' become '_'.
ZMARVILOX_EXPORT QString safeFileName(QString name);

/// The absolute paths of the readable files in \a folder and below that match \a nameFilters, if any are given. Each
/// folder is walked in name order, ignoring case. Hidden entries are skipped. Links are followed, but no folder is read
/// twice.
ZMARVILOX_EXPORT QStringList filesInTree(const QString &folder, const QStringList &nameFilters = {});

/// "UTF-16" or "UTF-32" where \a bytes begin with the byte order mark of that encoding, as an editor or Windows
/// PowerShell's Out-File saves a file; null for any other bytes, UTF-8 with its mark too.
ZMARVILOX_EXPORT const char *wideEncodingOf(const QByteArray &bytes);
/// Decodes UTF-16 or UTF-32 that begins with its byte order mark, else UTF-8, or Latin-1 when \a bytes are not valid
/// UTF-8.
ZMARVILOX_EXPORT QString decodeText(const QByteArray &bytes);
/// Where no file is at \a path, the names of the files beside it that its own is a slip of ("survey.tdr", for
/// "survey.TDR" or "survy.tdr"). Empty where there is a file, or none is near.
ZMARVILOX_EXPORT QStringList nearestFiles(const QString &path);
/// The same as a text that follows the message that the file is missing ("; the nearest is survey.tdr"), or empty.
ZMARVILOX_EXPORT QString nearestFilesText(const QString &path);

} // namespace ZFileUtil
