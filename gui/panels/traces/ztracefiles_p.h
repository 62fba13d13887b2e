#pragma once

#include "core/types/zsweep.h"

#include <QColor>

/// The files that traces are loaded from and saved to.
namespace ZTraceFiles {

/// Writes CSV in \a csvUnit if \a fileName ends with "csv" in any letter case, and otherwise a sweep file.
bool write(QIODevice &file, const QString &fileName, const ZSweep &sweep, const emu_entry *csvUnit);

/// The ZSweep::userData() that carries the colour of a trace.
QString userDataFor(const QColor &color);
/// Invalid when \a userData names no colour.
QColor colorIn(const QString &userData);

} // namespace ZTraceFiles
