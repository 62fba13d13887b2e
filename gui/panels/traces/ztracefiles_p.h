#pragma once

#include "core/types/zsweep.h"

#include <QColor>
#include <QStringList>

#include <optional>

/// The files that traces are loaded from and saved to.
namespace ZTraceFiles {

/// The sweep of a sweep file, or one of the first sweeps of a recording (".tdr") with its calibration applied; empty
/// when the file holds none. Nothing when a recording cannot be opened: ZTdrDocument::lastError() then says why.
/// \a notices receives what the replay of a recording says of its calibration and settings, such as a table that
/// is not installed here.
std::optional<ZSweep> read(const QString &fileName, QStringList *notices = nullptr);

/// Writes CSV in \a csvUnit if \a fileName ends with "csv" in any letter case, and otherwise a sweep file.
bool write(QIODevice &file, const QString &fileName, const ZSweep &sweep, const emu_entry *csvUnit);

/// The ZSweep::userData() that carries the colour of a trace.
QString userDataFor(const QColor &color);
/// Invalid when \a userData names no colour.
QColor colorIn(const QString &userData);

} // namespace ZTraceFiles
