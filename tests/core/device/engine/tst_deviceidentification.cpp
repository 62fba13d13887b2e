/*
 * Checks how a device is described from the object that carries its bytes, and how its
 * identification is acknowledged. Sockets, emulators and a missing object get a fixed description
 * as an analyser, while an FTDI chip is asked for its own and stays unclassified until an
 * identification is expected. That expectation is also what a later acknowledgement uses up.
 */
#include "core/device/engine/zdeviceidentification_p.h"
#include "tests/core/device/engine/enginerig.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using Chip = ZMarviloxChipInformation;

void expectChip(const Chip &chip, const Chip &expected)
{
    EXPECT_EQ(chip.index, expected.index);
    EXPECT_EQ(chip.serial, expected.serial);
    EXPECT_EQ(chip.description, expected.description);
    EXPECT_EQ(chip.vendorId, expected.vendorId);
    EXPECT_EQ(chip.productId, expected.productId);
    EXPECT_EQ(chip.kind, expected.kind);
}

} // namespace

TEST(DeviceIdentification, DescribesWhatCarriesTheBytesAsAClassicAnalyser)
{
    using namespace MakerConstants;

    // The socket needs a real connection, since its serial number and description are made from
    // the address of the peer.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", server.serverPort());
    ASSERT_TRUE(socket.waitForConnected());
    QBuffer emulator;

    const struct
    {
        QIODevice *io;
        Chip chip;
    } cases[] = {
        {&socket,
         {0, "TCPIP_127.0.0.1", "MARVILOX Network Device (127.0.0.1)", UsbVendorId, ClassicAnalyserPid,
          Chip::Analyser}},
        {&emulator, {0, "", "Emulated Marvilox Device", UsbVendorId, ClassicAnalyserPid, Chip::Analyser}},
        {nullptr, {0, "", "Emulated Marvilox Device", UsbVendorId, ClassicAnalyserPid, Chip::Analyser}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chip.description.toLatin1().constData());
        ZDeviceIdentification identification;
        identification.describe(c.io);
        expectChip(identification.chip(), c.chip);
    }
}

TEST(DeviceIdentification, AnFtdiChipDescribesItselfOnceItIsOpen)
{
    FakeUsbBus bus;
    bus.attach({MakerConstants::ClassicAnalyserPid, "A1B2", "Marvilox"});
    const auto chip = std::make_unique<ZFtdiChip>("A1B2");
    QSignalSpy errors(chip.get(), &ZFtdiChip::error);

    // Describing a chip that is still closed reports one error and leaves the description at its
    // defaults. The count is compared again at the end, so the open chip must add none.
    ZDeviceIdentification unread;
    unread.describe(chip.get());
    EXPECT_EQ(errors.size(), 1);
    expectChip(unread.chip(), {});

    ASSERT_TRUE(chip->open(QIODevice::ReadWrite));
    ZDeviceIdentification identification;
    identification.describe(chip.get());
    // Opened by its serial number, so at no position; only the identification tells an analyser.
    expectChip(identification.chip(), {-1, "A1B2", "Marvilox", MakerConstants::UsbVendorId,
                                       MakerConstants::ClassicAnalyserPid, Chip::Unclassified});
    identification.expectAcknowledgement();
    EXPECT_EQ(identification.chip().kind, Chip::Analyser);
    EXPECT_EQ(errors.size(), 1);
}

TEST(DeviceIdentification, TakesOneAcknowledgementForEachIdentification)
{
    ZDeviceIdentification identification;
    EXPECT_FALSE(identification.takeAcknowledgement());

    identification.expectAcknowledgement();
    EXPECT_TRUE(identification.takeAcknowledgement());
    EXPECT_FALSE(identification.takeAcknowledgement());

    // The expectation is a flag and not a counter: two identifications in a row, as when the first
    // is repeated, leave one acknowledgement to take.
    identification.expectAcknowledgement();
    identification.expectAcknowledgement();
    EXPECT_TRUE(identification.takeAcknowledgement());
    EXPECT_FALSE(identification.takeAcknowledgement());

    identification.expectAcknowledgement();
    identification.forgetAcknowledgement();
    EXPECT_FALSE(identification.takeAcknowledgement());
}
