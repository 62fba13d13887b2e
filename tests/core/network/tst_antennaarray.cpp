/*
 * Drives a ZSekVorDevice against a fake array and checks both what the client reports and which
 * requests reached the array. The getters answer from the last status document and fetch a new one
 * only when none is known or a command has gone out since, so the request lists are as much under
 * test as the values. The tests change the array's status, its raw document, its HTTP code or its
 * silence, then look at what the client makes of it. Taking the requests also empties the list, so
 * each check covers the calls since the one before.
 */
#include "core/network/zsekvordevice.h"
#include "tests/support/network/fakeantennaarray.h"
#include "tests/support/testutil.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTimer>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr char StatusRequest[] = "/status.xml";

class AntennaArray : public testing::Test
{
protected:
    // Stands before the client, whose initializer needs its address and port, and so outlives it
    // too.
    FakeAntennaArray array;
    ZSekVorDevice client{array.address(), array.port()};
};

} // namespace

TEST_F(AntennaArray, IsSwitchedAndReadOnceAfterEachCommand)
{
    // The first getter fetches the status document; the three after it are answered from the same
    // one, hence a single request below.
    EXPECT_EQ(client.getObjectState("serial"), "SV-0042");
    EXPECT_EQ(client.firmwareVersion(), QDate(2015, 3, 5));
    EXPECT_TRUE(client.getChopperMode());
    EXPECT_FALSE(client.getAmplifierStatus());
    EXPECT_THAT(array.takeRequests(), ElementsAre(StatusRequest));

    // Ports count through the sectors of one element before the next: with 8 sectors, port 13 is
    // element 1, sector 5, as 1 * 8 + 5 = 13.
    EXPECT_TRUE(client.activatePort(13, true));
    EXPECT_EQ(client.getCurrentSector(), 5);
    EXPECT_EQ(client.getCurrentElement(), 1);
    EXPECT_EQ(client.getActivePort(), 13);
    EXPECT_TRUE(client.getAmplifierStatus());
    EXPECT_THAT(array.takeRequests(), ElementsAre("/select.cgi?element=01&sector=5&amp=1", StatusRequest));

    EXPECT_TRUE(client.setAmplifierStatus(false));
    EXPECT_TRUE(client.setChopperMode(true));
    EXPECT_TRUE(client.testConnection(20'000));
    EXPECT_FALSE(client.getChopperMode());
    EXPECT_THAT(array.takeRequests(), ElementsAre("/amplifier.cgi?amp=0", "/autorotate.cgi?automode=1",
                                                  "/autorotate.cgi?automode=0", StatusRequest));
    // Finished replies must not pile up as children of the client, which may live for as long as
    // the program.
    EXPECT_TRUE(eventually([&] { return client.findChildren<QNetworkReply *>().isEmpty(); }));
}

TEST_F(AntennaArray, APortThatItLacksIsNotRequested)
{
    // With 8 sectors and 2 elements the ports are 0 to 15. The calls with three arguments name the
    // sector first, then the element.
    EXPECT_FALSE(client.activatePort(16, false));
    EXPECT_FALSE(client.activatePort(-1, false));
    EXPECT_FALSE(client.activatePort(8, 0, false));
    EXPECT_FALSE(client.activatePort(0, 2, false));
    EXPECT_FALSE(client.activatePort(0, -1, false));
    // Two of these are numbers that mislead 32-bit arithmetic: 2000000000 sectors times 2 elements
    // overflows, and 4294967304 is 2^32 + 8, which would be cut to a plausible 8.
    for (const char *sectors : {"0", "many", "2000000000", "4294967304"}) {
        client.overwriteStatusValue("sectors", sectors);
        EXPECT_FALSE(client.activatePort(0, false)) << sectors;
        EXPECT_THAT(client.getDisabledPorts(), IsEmpty());
    }
    EXPECT_THAT(array.takeRequests(), ElementsAre(StatusRequest));

    // A fresh document replaces the overwritten value.
    EXPECT_TRUE(client.updateStatusXml());
    EXPECT_EQ(client.getSectorCount(), 8);
}

TEST_F(AntennaArray, TheActivePortIsOneThatItHas)
{
    constexpr int NoPort = ZSekVorDevice::NoPort;
    // Of 8 sectors and 2 elements. Element 2^29 is port 2^32 + sector, which is the sector alone in 32 bits.
    const struct
    {
        // Both parts must be in range by themselves, not just their sum: sector 8 of element 0
        // would give 8, which is sector 0 of element 1, and sector -1 of element 1 would give 7.
        const char *sector;
        const char *element;
        int port;
    } cases[] = {
        {"5", "1", 13},
        {"7", "1", 15},
        {"0", "2", NoPort},
        {"8", "0", NoPort},
        {"3", "536870912", NoPort},
        {"0", "2147483647", NoPort},
        {"3", "2147483648", NoPort},
        {"2147483648", "1", NoPort},
        {"4294967299", "1", NoPort},
        {"3", "-1", NoPort},
        {"-1", "1", NoPort},
        {"x", "1", NoPort},
    };
    for (const auto &c : cases) {
        array.status.insert({{"current_sector", c.sector}, {"current_element", c.element}});
        EXPECT_TRUE(client.updateStatusXml());
        EXPECT_EQ(client.getActivePort(), c.port) << c.sector << "_" << c.element;
    }
}

TEST_F(AntennaArray, ANumberPast32BitsIsNoNumber)
{
    // Cut to 32 bits, these would be 1, 0, 1, 1 and 2.
    array.status.insert({{"amplifier", "4294967297"},
                         {"chopper", "4294967296"},
                         {"current_sector", "4294967297"},
                         {"current_element", "-4294967295"},
                         {"elements", "4294967298"}});
    EXPECT_FALSE(client.getAmplifierStatus());
    // An unreadable chopper value counts as on, while the other values here fall back to off or 0.
    EXPECT_TRUE(client.getChopperMode());
    EXPECT_EQ(client.getCurrentSector(), 0);
    EXPECT_EQ(client.getCurrentElement(), 0);
    EXPECT_EQ(client.getElementCount(), 0);
}

TEST_F(AntennaArray, LabelsAndDisabledPortsComeFromItsLists)
{
    array.status.insert({{"sectors", "3"},
                         {"elements", "4"},
                         {"element_labels", "X%2;Y"},
                         {"disabled_ports", "0_1;;*_2;2_*;01_0;1_ 1;*_*;7_0"}});

    EXPECT_EQ(client.getElementLabel(0, 2), "X%2 2");
    EXPECT_EQ(client.getElementLabel(1, 2), "Y 2");
    // Elements 1 to 3 share the last label, so their sectors are numbered on: element 2 is the
    // second "Y", and its sector 2 becomes 1 * 3 + 2 = 5.
    EXPECT_EQ(client.getElementLabel(2, 2), "Y 5");
    EXPECT_EQ(client.getElementLabel(3, -1), "Y");
    EXPECT_EQ(client.getElementLabel(-1, -1), "");

    // Entries read sector_element, where a star stands for all of one part: "*_2" gives 0_2, 1_2
    // and 2_2, and "2_*" gives 2_0 to 2_3, with 2_2 listed once. The padded "01_0" and "1_ 1", the
    // double star and the absent sector 7 disable nothing.
    EXPECT_THAT(client.getDisabledPorts(), ElementsAre("0_1", "0_2", "1_2", "2_0", "2_1", "2_2", "2_3"));
    EXPECT_TRUE(client.isPortDisabled(1, 2));
    EXPECT_FALSE(client.isPortDisabled(1, 0));
    EXPECT_FALSE(client.isPortDisabled(7, 0));
}

TEST_F(AntennaArray, AFailedReadKeepsTheKnownValuesAndIsTriedAgain)
{
    array.httpStatus = 500;
    EXPECT_THAT(client.getDisabledPorts(), IsEmpty());
    EXPECT_THAT(array.takeRequests(), ElementsAre(StatusRequest));
    EXPECT_EQ(client.getElementLabel(2, -1), "Antenna C");
    EXPECT_TRUE(client.getChopperMode());
    EXPECT_FALSE(client.firmwareVersion().isValid());
    EXPECT_FALSE(client.getObjectState("options").isValid());
    EXPECT_FALSE(client.activatePort(37, true));
    // Without a status the client assumes 16 sectors, so port 37 is 2 * 16 + 5. The command is
    // sent although it then fails.
    EXPECT_EQ(array.takeRequests().constLast(), "/select.cgi?element=02&sector=5&amp=1");

    array.httpStatus = 200;
    for (const char *document :
         {"", "<response/>", "<other><sectors>3</sectors></other>", "<response><sectors>3</sectors><elements>"}) {
        // None of these counts as a read, not even the last, which breaks off after a whole
        // sectors element. So the 16 stays and the next getter asks again.
        array.document = document;
        EXPECT_EQ(client.getSectorCount(), 16) << document;
        EXPECT_THAT(array.takeRequests(), ElementsAre(StatusRequest));
    }

    array.document = "<a><response><!-- c --><sectors>1<b>2</b></sectors></response></a>";
    // The text of nested elements is joined, "1" and "2" to 12.
    EXPECT_EQ(client.getSectorCount(), 12);
    EXPECT_EQ(client.getElementCount(), 4);
}

TEST_F(AntennaArray, ASilentArrayFailsTheTestAfterItsTimeOut)
{
    array.silent = true;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.testConnection(200));
    // Leaves a millisecond for the rounding of the clocks.
    EXPECT_GE(clock.elapsed(), 199);
    EXPECT_LT(clock.elapsed(), 30'000) << "The time-out of the other commands was used";
}

TEST_F(AntennaArray, AReadDuringACommandIsNotTakenForItsResult)
{
    array.silent = true;
    // Runs inside the wait of testConnection(). Once the command has arrived, it reads a status in
    // which the chopper is still on, and only then does the array switch it off. If that read
    // counted as the state after the command, the last check would see the old value.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(eventually([&] { return !array.takeRequests().isEmpty(); }));
        array.silent = false;
        EXPECT_TRUE(client.getChopperMode());
        array.status["chopper"] = "0";
    });
    client.testConnection(50);
    EXPECT_FALSE(client.getChopperMode());
}

TEST_F(AntennaArray, TheClientMayBeDeletedWhileItWaits)
{
    array.silent = true;
    const std::function<bool(ZSekVorDevice &)> operations[] = {
        [](ZSekVorDevice &device) { return device.setChopperMode(true); },
        [](ZSekVorDevice &device) { return device.activatePort(1, true); },
        [](ZSekVorDevice &device) { return device.getElementLabel(1, 1).startsWith("Antenna"); },
    };
    for (const auto &operation : operations) {
        auto *device = new ZSekVorDevice(array.address(), array.port());
        // Fires inside the operation's own wait, so the operation resumes without its object and
        // must return a failure without touching a member.
        QTimer::singleShot(0, [device] { delete device; });
        EXPECT_FALSE(operation(*device));
    }
}
