#pragma once

#include "core/device/zmarviloxprotocol.h"
#include "core/zmarviloxglobal.h"

#include <QByteArray>

#include <optional>

/// Cuts the byte stream from an analyser into reply frames, however it was split on its way.
class ZMARVILOX_EXPORT ZFrameCutter
{
public:
    struct Frame
    {
        const MarviloxProtocol::ReplyType *type; ///< Null for a single byte that starts no frame.
        QByteArray bytes;                        ///< The code byte first.
    };

    void append(const QByteArray &bytes);

    /// Takes the next frame; nothing while it is incomplete.
    std::optional<Frame> takeFrame();

    /// Drops all bytes not taken yet.
    void clear();

private:
    QByteArray m_buffer;
    int m_offset = 0;
};
