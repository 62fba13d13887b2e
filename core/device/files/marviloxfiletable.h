#pragma once

#include "core/zmarviloxglobal.h"

#include <QtGlobal>

/// What is known about a device file that is not one of the user's own.
struct marvilox_file_desc
{
    enum Kind : quint32 { Program = 0, Firmware = 1, LoggerData = 2 };

    quint32 id;
    Kind kind;
    char group[64];        ///< The heading under which file lists show the file.
    char description[128]; ///< The display name. Both texts are translated in the context "FileNode".
};

inline constexpr int MarviloxFileCount = 45;

/// The known files, by ascending id. ZMarviloxFileIndex names all others.
extern ZMARVILOX_EXPORT const marvilox_file_desc MarviloxFileTable[MarviloxFileCount];

/// The row for the file @p id, or null.
ZMARVILOX_EXPORT const marvilox_file_desc *lookup_file_desc(unsigned int id);

/// The row at position @p index, or null outside the table.
ZMARVILOX_EXPORT const marvilox_file_desc *get_marvilox_filedesc(int index);
