#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/zmarviloxglobal.h"

class QIODevice;

/// The chip that carries the analyser, and whether the analyser's acknowledgement of the
/// identification is still to come.
///
/// Only an FTDI chip describes itself. Whatever else carries the bytes, the emulator or a TCP
/// socket, stands for a classic analyser.
class ZMARVILOX_EXPORT ZDeviceIdentification
{
public:
    /// Describes the chip behind \a io, which may be null. An FTDI chip that cannot be read leaves
    /// the description as it was; the chip reports that with its error signal.
    void describe(QIODevice *io);

    const ZMarviloxChipInformation &chip() const { return m_chip; }

    /// The analyser has been asked to identify itself: its chip carries an analyser, and one
    /// acknowledgement is awaited.
    void expectAcknowledgement();

    /// Whether the acknowledgement was awaited. It is not any more: a slow analyser acknowledges
    /// every repetition of the command, and only the first counts.
    bool takeAcknowledgement();

    /// Awaits no acknowledgement, as after a logout.
    void forgetAcknowledgement();

private:
    ZMarviloxChipInformation m_chip;
    bool m_awaitingAcknowledgement = false;
};
