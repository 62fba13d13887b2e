/*
 * Turns the frames that a cutter holds into Qt events and posts them to a device. Posted events
 * are handled in the thread in which the device lives, so the caller may run in another one. Each
 * event class registers its own type number during static initialisation.
 */
#include "core/device/engine/zmarviloxevents.h"

#include "core/device/engine/zframecutter.h"

#include <QCoreApplication>

const QEvent::Type ZMarviloxReplyEvent::EventType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type ZMarviloxErrorEvent::EventType = QEvent::Type(QEvent::registerEventType());

ZMarviloxReplyEvent::ZMarviloxReplyEvent(const MarviloxProtocol::ReplyType *replyType, QByteArray frame)
    : QEvent(EventType)
    , m_replyType(replyType)
    , m_frame(std::move(frame))
{
}

ZMarviloxErrorEvent::ZMarviloxErrorEvent(int code, QByteArray bytes)
    : QEvent(EventType)
    , m_code(code)
    , m_bytes(std::move(bytes))
{
}

void postFrameEvents(ZFrameCutter &cutter, QObject *device)
{
    // The event queue takes ownership of what is posted, so nothing is deleted here.
    while (auto frame = cutter.takeFrame()) {
        if (frame->type)
            QCoreApplication::postEvent(device, new ZMarviloxReplyEvent(frame->type, std::move(frame->bytes)));
        else
            QCoreApplication::postEvent(
                device, new ZMarviloxErrorEvent(MarviloxError::UnexpectedData, std::move(frame->bytes)));
    }
}
