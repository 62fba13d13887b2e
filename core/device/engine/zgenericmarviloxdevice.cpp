// Connection, reply dispatch and measured values.

#include "core/device/zgenericmarviloxdevice.h"

#include "core/device/engine/zgenericmarviloxdevice_p.h"
#include "core/device/engine/zmarviloxevents.h"
#include "core/device/usb/zftdichip.h"

#include <QThread>

#include <utility>

using namespace MarviloxProtocol;

namespace {

/// The pause that an analyser gets after the handshake.
constexpr int SettleTimeMs = 500;

} // namespace

// The file transfers keep a reference to the link, which is declared earlier and so is built first
// and destroyed last. The flag is inverted on its way: the device information wants to know
// whether the caller reads the files.
ZGenericMarviloxDevicePrivate::ZGenericMarviloxDevicePrivate(ZGenericMarviloxDevice *device, QIODevice *io,
                                                             bool readInfoFiles)
    : QObject(device)
    , q(device)
    , link(io, device)
    , files(link, this)
    , information(!readInfoFiles)
{
    // Read results take a detour, since the device information may keep them for the
    // initialisation. Write and delete results go straight to the public signals.
    connect(&files, &ZFileTransfer::readFinished, this, &ZGenericMarviloxDevicePrivate::receivedFile);
    connect(&files, &ZFileTransfer::writeFinished, q, &ZMarviloxDevice::fileWriteFinished);
    connect(&files, &ZFileTransfer::deleteFinished, q, &ZMarviloxDevice::fileDeleteFinished);
}

void ZGenericMarviloxDevicePrivate::describeChip()
{
    // The chip reports a failed read of its description as an error.
    if (auto *chip = qobject_cast<ZFtdiChip *>(q->io()))
        connect(chip, &ZFtdiChip::error, q, &ZGenericMarviloxDevice::ioBackendError);
    identification.describe(q->io());
}

// Without an expected acknowledgement the reply is dropped, as after a logout. The information
// files are queued before the signal, so reads requested by a slot line up behind them.
void ZGenericMarviloxDevicePrivate::handleAcknowledgement()
{
    if (!identification.takeAcknowledgement())
        return;
    if (!information.isReadByCaller())
        q->readInformationFiles();
    emit q->verificationFinished(true);
}

void ZGenericMarviloxDevicePrivate::handleAmplitudeData(FieldReader fields)
{
    // The zero level is asked for anew with each frame, because it depends on the family and the
    // unit, and both can change while values arrive.
    values.appendAmplitude(std::move(fields), q->zeroLevel());
    emit q->measurementData();
}

void ZGenericMarviloxDevicePrivate::handlePhysicalData(FieldReader fields)
{
    values.appendPhysical(std::move(fields), q->zeroLevel());
    emit q->measurementData();
}

ZGenericMarviloxDevice::ZGenericMarviloxDevice(QIODevice *io, QObject *parent, MarviloxDeviceType type,
                                               bool readInfoFiles)
    : ZMarviloxDevice(io, parent)
    , d(std::make_unique<ZGenericMarviloxDevicePrivate>(this, io, readInfoFiles))
{
    if (io && !io->isOpen())
        io->open(QIODevice::ReadWrite);
    d->link.discardRunningStream();
    d->describeChip();

    if (ZGenericMarviloxDevice::verifyId())
        QThread::msleep(SettleTimeMs);
    if (type != MarviloxDeviceType::Unknown)
        setType(type);
}

// In a destructor a virtual call goes no further down than this class; the qualified names make
// that visible. The sweep is stopped while the analyser is still logged in.
ZGenericMarviloxDevice::~ZGenericMarviloxDevice()
{
    // Both requests leave without the event loop. It must not run here: whoever is deleting this
    // device may be half destroyed.
    ZGenericMarviloxDevice::setSweeping(false);
    ZGenericMarviloxDevice::logout();

    // Closing the chip can report an error, and this class is gone by then.
    if (io())
        io()->disconnect(this);
}

// A true result does not yet mean verified: verificationFinished(true) follows only when the
// acknowledgement has come in as a reply event. A failure to identify is reported at once.
bool ZGenericMarviloxDevice::verifyId()
{
    if (!io())
        return false;

    if (!d->link.identify()) {
        raiseError(MarviloxError::VerificationFailed);
        emit verificationFinished(false);
        return false;
    }
    d->identification.expectAcknowledgement();
    return ZMarviloxDevice::verifyId();
}

void ZGenericMarviloxDevice::logout()
{
    // An acknowledgement that arrives after this point must neither start the file reads nor
    // report a verification.
    d->identification.forgetAcknowledgement();
    d->link.write(logoutRequest());
    ZMarviloxDevice::logout();
}

ZMarviloxChipInformation ZGenericMarviloxDevice::chipinfo() const
{
    return d->identification.chip();
}

void ZGenericMarviloxDevice::setSweeping(bool enabled)
{
    if (enabled == isSweeping())
        return;
    // This must come before the base class takes the new state: setVariable() stores isSweeping()
    // as the state to return to after a refusal. Starting a stopped sweep stores false, so a
    // refusal stops it again.
    setVariable(SV::UsbMeasurementData, enabled ? 1.0F : 0.0F);
    ZMarviloxDevice::setSweeping(enabled);
}

void ZGenericMarviloxDevice::resetSweep()
{
    setVariable(SV::UsbResetSweep, 1.0F);
}

int ZGenericMarviloxDevice::readData(ZMeasurementValue *values, int maxCount)
{
    return d->values.take(values, maxCount);
}

void ZGenericMarviloxDevice::purge(bool rx, bool tx)
{
    d->link.purge(rx, tx);
    if (!rx)
        return;

    // Replies dropped with the input will not come any more. As a reply is matched to the oldest
    // request of its kind, a request left behind would take the answer meant for the next one.
    d->values.clear();
    d->forgetRequests();
}

bool ZGenericMarviloxDevice::event(QEvent *event)
{
    if (event->type() == ZMarviloxReplyEvent::EventType
        && marviloxReplyEvent(static_cast<ZMarviloxReplyEvent *>(event)))
        return true;
    if (event->type() == ZMarviloxErrorEvent::EventType
        && marviloxErrorEvent(static_cast<ZMarviloxErrorEvent *>(event)))
        return true;
    return ZMarviloxDevice::event(event);
}

bool ZGenericMarviloxDevice::marviloxReplyEvent(ZMarviloxReplyEvent *event)
{
    FieldReader fields(event->frame());
    switch (event->replyType()->code) {
    case UST_NOP:
        break;
    case UST_IDACK:
        d->handleAcknowledgement();
        break;
    case UST_AMPFREQDAT:
        d->handleAmplitudeData(std::move(fields));
        break;
    case UST_PHYFREQDAT:
        d->handlePhysicalData(std::move(fields));
        break;
    case UST_GETSTPRES:
        d->handleGetReply(std::move(fields));
        break;
    case UST_SETSTPRES:
        d->handleSetReply(std::move(fields));
        break;
    case EMUL_GETVAR:
        d->handleEmulatorGetReply(std::move(fields));
        break;
    case EMUL_SETVAR:
        d->handleEmulatorSetReply(std::move(fields));
        break;
    case UST_FILESTAT:
        // The status is signed, so a byte of 0xFF arrives as -1. The transfer size below is
        // unsigned and can reach 255 words.
        d->files.handleStatus(fields.next<qint8>());
        break;
    case UST_FTMAXSIZE:
        d->files.handleMaxTransferSize(fields.next<quint8>());
        break;
    case UST_FTREADDAT:
        fields.next<quint8>(); // The word count has already decided the length of the frame.
        d->files.handleData(fields.rest());
        break;
    default:
        raiseError(MarviloxError::UnknownReply);
        break;
    }
    return true;
}

bool ZGenericMarviloxDevice::marviloxErrorEvent(ZMarviloxErrorEvent *event)
{
    raiseError(event->code());
    return true;
}

void ZGenericMarviloxDevice::ioBackendError(int code)
{
    setLastBackendError(code);
}

#include "core/device/moc_zgenericmarviloxdevice.cpp"
