/*
 * Checks how the contents of the information files are collected and when they conclude the
 * initialisation. Each read goes through receive, which stores what it can use and returns whether
 * the read belongs to the caller or to the initialisation. Device information and calibration
 * decide together, in either order; the other files are kept but have no say in it.
 */
#include "core/device/engine/zdeviceinformation_p.h"
#include "core/device/zmarviloxtypes.h"
#include "tests/core/device/engine/enginerig.h"

namespace {

using Outcome = ZDeviceInformation::Outcome;

struct Read
{
    quint16 fileId;
    QByteArray data;
    int status;
    Outcome outcome;
};

// The text is stored with the two bytes of each word swapped: ";A" and "B;" become "A;" and ";B",
// which join to "A;;B" and split into three fields.
const QByteArray Information = bytes("05 08") + ";AB;";           // Features 0x0805, fields "A", "", "B".
const QByteArray Calibration = bytes("f0d8 5e01 a401 f0d8 f401"); // Calibrated up to 200 MHz.

} // namespace

TEST(DeviceInformation, TheTwoDecidingFilesConcludeTheInitialisationOnce)
{
    // One failed deciding file is enough to conclude, and isInitialized() is true after a failure
    // too. From then on even a deciding file is ForCaller. Before that, a second calibration does
    // not stand in for the device information and stays Awaiting.
    const struct
    {
        const char *story;
        std::vector<Read> reads;
    } cases[] = {
        {"information first",
         {{MarviloxFile::SignalFactor, bytes("64 00"), MarviloxFileStatus::Ok, Outcome::ForCaller},
          {MarviloxFile::DeviceInformation, Information, MarviloxFileStatus::Ok, Outcome::Awaiting},
          {MarviloxFile::Calibration, Calibration, MarviloxFileStatus::Ok, Outcome::Initialized},
          {MarviloxFile::DeviceInformation, Information, MarviloxFileStatus::Ok, Outcome::ForCaller}}},
        {"calibration first",
         {{MarviloxFile::Calibration, Calibration, MarviloxFileStatus::Ok, Outcome::Awaiting},
          {MarviloxFile::Calibration, Calibration, MarviloxFileStatus::Ok, Outcome::Awaiting},
          {MarviloxFile::DeviceInformation, Information, MarviloxFileStatus::Ok, Outcome::Initialized}}},
        {"a deciding file fails",
         {{MarviloxFile::SignalFactor, {}, MarviloxFileStatus::NotFound, Outcome::ForCaller},
          {MarviloxFile::DeviceInformation, Information, MarviloxFileStatus::Ok, Outcome::Awaiting},
          {MarviloxFile::Calibration, {}, MarviloxFileStatus::AccessError, Outcome::Failed},
          {MarviloxFile::Calibration, Calibration, MarviloxFileStatus::Ok, Outcome::ForCaller}}},
        {"the first fails",
         {{MarviloxFile::DeviceInformation, {}, MarviloxFileStatus::NotFound, Outcome::Failed},
          {MarviloxFile::Calibration, {}, MarviloxFileStatus::NotFound, Outcome::ForCaller}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.story);
        ZDeviceInformation information(false);
        // Constructed with false, the object is overdue until the initialisation concludes; with
        // true, as in the next test, it is not overdue even at the start.
        EXPECT_TRUE(information.isOverdue());
        for (const Read &read : c.reads)
            EXPECT_EQ(information.receive(read.fileId, read.data, read.status), read.outcome) << read.fileId;
        EXPECT_TRUE(information.isInitialized());
        EXPECT_FALSE(information.isOverdue());
    }
}

TEST(DeviceInformation, KeepsWhatTheFilesTellAndNothingFromAFailedRead)
{
    ZDeviceInformation information(true);
    EXPECT_FALSE(information.isOverdue());
    EXPECT_EQ(information.signalFactor(), 1.0F);

    // Only the first of the three may count: 0x0064 is 100 and gives 10. The second would give 2
    // but comes with a failed status, and the third yields no factor.
    information.receive(MarviloxFile::SignalFactor, bytes("64 00"), MarviloxFileStatus::Ok);
    information.receive(MarviloxFile::SignalFactor, bytes("19 00"), MarviloxFileStatus::NotFound);
    information.receive(MarviloxFile::SignalFactor, bytes("01 00"), MarviloxFileStatus::Ok); // No whole tenth.
    EXPECT_EQ(information.signalFactor(), 10.0F);

    information.receive(MarviloxFile::DeviceInformation, Information, MarviloxFileStatus::Ok);
    information.receive(MarviloxFile::Calibration, Calibration, MarviloxFileStatus::Ok);
    information.receive(MarviloxFile::CalibrationDate, bytes("07 15 23 20"), MarviloxFileStatus::Ok);
    // Month 13 is rejected, so the date of the read before must survive.
    information.receive(MarviloxFile::CalibrationDate, bytes("13 01 24 20"), MarviloxFileStatus::Ok);
    EXPECT_EQ(information.features(), 0x0805);
    EXPECT_EQ(information.manufacturerInformation(), (QStringList{"A", "", "B"}));
    EXPECT_EQ(information.calibratedFrequencyMaximum(), ZFrequency(200, ZFrequency::MHz));
    EXPECT_EQ(information.lastCalibrationDate(), QDate(2023, 7, 15));
    EXPECT_TRUE(information.isInitialized());
    EXPECT_FALSE(information.isOverdue());
}
