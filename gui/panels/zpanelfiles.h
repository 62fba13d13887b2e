#pragma once

#include "gui/zguiglobal.h"

#include <QString>

#include <functional>

class QIODevice;

namespace ZPanel {

/// Replaces a file as ZFileUtil::saveAtomically() does. A failure is shown in a warning that names the file and what
/// was to be saved, \a contentName.
ZGUI_EXPORT bool saveOrWarn(const QString &fileName, const QString &contentName,
                            const std::function<bool(QIODevice &)> &write);

/// The warning of saveOrWarn(), for what saves itself.
ZGUI_EXPORT void warnOfFailedSave(const QString &fileName, const QString &contentName);

} // namespace ZPanel
