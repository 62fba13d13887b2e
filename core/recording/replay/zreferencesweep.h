#pragma once

#include "core/types/zsweep.h"
#include "core/zmarviloxglobal.h"

#include <QStringList>

#include <optional>

/// The sweep that a view draws for reference, wherever it is read from: the desktop's traces, those it restores when
/// it starts again, and a report's stored traces show one file alike.
namespace ZReferenceSweep {

/// The sweep of a sweep file, or the second sweep of a recording (".tdr", its first where it holds one) through the
/// tables that it names, in rising frequency; empty when the file holds none, and then its userData() may tell why.
/// Nothing when a recording cannot be opened: ZTdrDocument::lastError() then says why. \a notices receives what the
/// replay of a recording says of its calibration and settings, such as a table that is not installed here, and what
/// of the file was damaged.
ZMARVILOX_EXPORT std::optional<ZSweep> read(const QString &fileName, QStringList *notices = nullptr);

} // namespace ZReferenceSweep
