#pragma once

#include "core/device/zmarviloxprotocol.h"
#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QEvent>

class QObject;
class ZFrameCutter;

/// Carries one reply frame to the thread of its device.
class ZMARVILOX_EXPORT ZMarviloxReplyEvent : public QEvent
{
public:
    static const Type EventType;

    /// \a replyType must outlive the event, as the rows of the reply table do.
    ZMarviloxReplyEvent(const MarviloxProtocol::ReplyType *replyType, QByteArray frame);

    const MarviloxProtocol::ReplyType *replyType() const { return m_replyType; }

    /// The code byte first.
    const QByteArray &frame() const { return m_frame; }

private:
    const MarviloxProtocol::ReplyType *m_replyType;
    QByteArray m_frame;
};

/// Carries bytes that belong to no reply frame to the thread of their device.
class ZMARVILOX_EXPORT ZMarviloxErrorEvent : public QEvent
{
public:
    static const Type EventType;

    ZMarviloxErrorEvent(int code, QByteArray bytes);

    /// A MarviloxError::Code.
    int code() const { return m_code; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    int m_code;
    QByteArray m_bytes;
};

/// Takes all complete frames from \a cutter and posts one event for each to \a device, in order.
ZMARVILOX_EXPORT void postFrameEvents(ZFrameCutter &cutter, QObject *device);
