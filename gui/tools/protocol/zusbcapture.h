#pragma once

#include "gui/zguiglobal.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>

/// How one kind of frame is decoded and shown.
struct MarviloxCommand
{
    const char *name;
    quint8 code; ///< The first byte of the frame; 0 marks an empty row.

    /// A letter for each field after the code. Numbers are little-endian.
    ///
    /// b, x: a byte, in decimal and hexadecimal; s, v: 16 bits, likewise; V: the id of a device variable; i: 32 bits;
    /// f: a float; l: the number of 16-bit words in the data that follow; d: those data.
    const char *fields;
    Qt::GlobalColor color;
};

/// Decodes the capture files of ZFtdiChip, which hold the bytes of one direction without any framing.
namespace ZUsbCapture {

/// The first row with a matching code counts.
using Table = std::array<MarviloxCommand, 10>;

/// From the computer to the analyser.
extern ZGUI_EXPORT const Table _commands;
/// From the analyser to the computer.
extern ZGUI_EXPORT const Table _replies;

/// A frame, or a run of bytes that start none.
struct Frame
{
    const MarviloxCommand *command = nullptr; ///< Its row in the table; null for bytes that start no frame.
    int number = 0;                           ///< Counts the frames of that row, from 1.
    QByteArray bytes;                         ///< Too few when the capture ends inside the frame.
};

/// Cuts \a capture into frames. Each byte ends up in exactly one.
ZGUI_EXPORT QVector<Frame> split(const QByteArray &capture, const Table &table);

/// Why \a capture cannot have been written by ZFtdiChip in the direction of \a table, or an empty text when it can:
/// text, or bytes of which most start no frame. Frames and their fields hold bytes below the printable characters.
ZGUI_EXPORT QString whyNoCapture(const QByteArray &capture, const Table &table);

/// The values of the complete fields, each after a tab and a blank.
ZGUI_EXPORT QString fieldText(const Frame &frame);

/// The capture as rich text that begins with the anchor "top". A frame has an anchor such as "GETVAR_0001", and a link
/// to "#_GETVAR_0001" that stands for its counterpart. Measured values are left out unless \a includeData is set.
ZGUI_EXPORT QString toHtml(const QByteArray &capture, const Table &table, bool includeData = true);

} // namespace ZUsbCapture
