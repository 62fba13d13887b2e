/*
 * Describes the chip behind an open connection, and keeps a one-shot flag for the acknowledgement.
 * expectAcknowledgement() raises the flag, and the first takeAcknowledgement() lowers it, so that
 * repeated acknowledgements get false.
 */
#include "core/device/engine/zdeviceidentification_p.h"

#include "core/device/usb/zftdichip.h"
#include "core/device/zmakerconstants.h"

#include <QTcpSocket>

#include <utility>

void ZDeviceIdentification::describe(QIODevice *io)
{
    if (auto *chip = qobject_cast<ZFtdiChip *>(io)) {
        chip->getDeviceInfo(&m_chip);
        return;
    }

    // A null io gets here too, since qobject_cast passes null through, and it is then described as
    // emulated.
    m_chip.index = 0;
    m_chip.vendorId = MakerConstants::UsbVendorId;
    m_chip.productId = MakerConstants::ClassicAnalyserPid;
    m_chip.kind = ZMarviloxChipInformation::Analyser;
    if (const auto *socket = qobject_cast<QTcpSocket *>(io)) {
        m_chip.serial = QStringLiteral("TCPIP_%1").arg(socket->peerName());
        m_chip.description = QStringLiteral("MARVILOX Network Device (%1)").arg(socket->peerName());
    } else {
        m_chip.description = QStringLiteral("Emulated Marvilox Device");
    }
}

void ZDeviceIdentification::expectAcknowledgement()
{
    m_awaitingAcknowledgement = true;
    m_chip.kind = ZMarviloxChipInformation::Analyser;
}

bool ZDeviceIdentification::takeAcknowledgement()
{
    // Reads and clears in one step, so one request yields true at most once.
    return std::exchange(m_awaitingAcknowledgement, false);
}

void ZDeviceIdentification::forgetAcknowledgement()
{
    m_awaitingAcknowledgement = false;
}
