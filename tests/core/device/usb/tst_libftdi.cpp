// Runs the real back end, and libftdi1 beneath it, on a libusb of this program's own making. That
// one holds a single dual-channel chip with an analyser on channel B.

#include "core/device/usb/zftdichip.h"
#include "core/device/usb/zmarviloxdevicelist.h"
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxfactory.h"
#include "tests/support/testutil.h"
#include "tests/support/usb/simulatedanalyser.h"

#include <QtEndian>

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

using namespace MakerConstants;

// libusb only declares its device and handle types, so this program may define them as it likes.
// The device needs no content because its state is kept in Machine.
struct libusb_device
{
};

struct libusb_device_handle
{
    // Stays -1 until an interface is claimed; libusb_close() uses it to give the claim back.
    int claimedInterface = -1;
};

namespace {

constexpr int PacketSize = 512;
// Leaves 510 bytes for data in a full packet.
constexpr int StatusSize = 2;
constexpr unsigned char ChannelBIn = 0x83;
constexpr unsigned char ChannelBOut = 0x04;
enum StringIndex : quint8 { ProductString = 2, SerialString = 3 };

// Holds everything the libusb functions below act on. The atomics are shared between the test and
// the background work of the code under test, while fifo is used by libusb_bulk_transfer() alone.
struct Machine
{
    // An erased EEPROM reads as all ones.
    Machine() { eeprom.fill(0xFFFF); }

    bool hasUsb = true;
    std::atomic<bool> plugged{true};
    libusb_device device;
    std::atomic<int> openHandles{0};
    std::array<std::atomic<bool>, 2> claimed{};
    std::array<quint16, 128> eeprom;
    std::atomic<int> latency{16};
    SimulatedAnalyser analyser{MarviloxDeviceType::V5};
    /// Taken from the analyser, but too much for the last packet.
    QByteArray fifo;
};

// The C functions are handed no object of the test, so they reach the current machine through this
// pointer. It is null between tests.
Machine *machine = nullptr;

class LibFtdi : public testing::Test
{
protected:
    LibFtdi() { machine = &m_machine; }
    ~LibFtdi() override { machine = nullptr; }

    /// What the maker does in the factory.
    static void programChannelBAsFifo()
    {
        // ftdi_free() also closes the device, which gives back the handle and the claimed
        // interface before a scan needs them.
        const std::unique_ptr<ftdi_context, void (*)(ftdi_context *)> context(ftdi_new(), ftdi_free);
        char maker[] = "Zorvane";
        char product[] = "Marvilox V5";
        char serial[] = "77";
        ASSERT_EQ(ftdi_usb_open(context.get(), UsbVendorId, V5AnalyserPid), 0);
        ASSERT_EQ(ftdi_eeprom_initdefaults(context.get(), maker, product, serial), 0);
        ASSERT_EQ(ftdi_set_eeprom_value(context.get(), CHANNEL_B_TYPE, CHANNEL_IS_FIFO), 0);
        ASSERT_EQ(ftdi_set_eeprom_value(context.get(), CHIP_TYPE, 0x56), 0);
        ASSERT_GE(ftdi_eeprom_build(context.get()), 0);
        ASSERT_EQ(ftdi_write_eeprom(context.get()), 0);
    }

    static QList<ZMarviloxChipInformation> scan()
    {
        ZMarviloxDeviceList list;
        list.setStopAtFirstMatch(false);
        EXPECT_TRUE(list.fetch() && list.wait(40'000));
        EXPECT_EQ(list.lastError(), 0);
        return list;
    }

private:
    Machine m_machine;
};

} // namespace

#pragma GCC visibility push(default)
extern "C" {

// These definitions are meant to be found instead of the library's own when libftdi1 makes its
// calls, so they have to be exported from the program. An error here is how a machine without USB
// looks to libftdi1.
int libusb_init(libusb_context **context)
{
    *context = nullptr;
    return machine->hasUsb ? LIBUSB_SUCCESS : LIBUSB_ERROR_OTHER;
}

void libusb_exit(libusb_context *) { }

// Besides the count, libusb promises a null entry at the end, so one device needs an array of two.
ssize_t libusb_get_device_list(libusb_context *, libusb_device ***list)
{
    *list = new libusb_device *[2] { machine->plugged ? &machine->device : nullptr, nullptr };
    return machine->plugged ? 1 : 0;
}

void libusb_free_device_list(libusb_device **list, int)
{
    delete[] list;
}
libusb_device *libusb_ref_device(libusb_device *device)
{
    return device;
}
void libusb_unref_device(libusb_device *) { }

int libusb_get_device_descriptor(libusb_device *, libusb_device_descriptor *descriptor)
{
    *descriptor = {};
    descriptor->idVendor = UsbVendorId;
    descriptor->idProduct = V5AnalyserPid;
    // libftdi1 takes the chip model from this number. 0x0700 stands for the 2232H, which has two
    // channels and 512-byte packets.
    descriptor->bcdDevice = 0x0700;
    descriptor->iProduct = ProductString;
    descriptor->iSerialNumber = SerialString;
    return LIBUSB_SUCCESS;
}

// The descriptor is all zeros. With no configuration described, libftdi1 keeps the packet size it
// assumes for the model, and that has to match PacketSize.
int libusb_get_config_descriptor(libusb_device *, uint8_t, libusb_config_descriptor **config)
{
    *config = new libusb_config_descriptor{};
    return LIBUSB_SUCCESS;
}

void libusb_free_config_descriptor(libusb_config_descriptor *config)
{
    delete config;
}

int libusb_open(libusb_device *, libusb_device_handle **handle)
{
    *handle = new libusb_device_handle;
    ++machine->openHandles;
    return LIBUSB_SUCCESS;
}

void libusb_close(libusb_device_handle *handle)
{
    // The claim is given back here because libusb_release_interface() leaves it in place, so
    // closing frees the channel even after unplugging.
    if (handle->claimedInterface >= 0)
        machine->claimed.at(size_t(handle->claimedInterface)) = false;
    --machine->openHandles;
    delete handle;
}

int libusb_get_string_descriptor_ascii(libusb_device_handle *, uint8_t index, unsigned char *data, int length)
{
    // The strings are fixed and do not follow the EEPROM, so the chip is still found as 77B after
    // another serial number has been written.
    return int(
        qstrlen(qstrncpy(reinterpret_cast<char *>(data), index == ProductString ? "Marvilox V5" : "77", uint(length))));
}

int libusb_detach_kernel_driver(libusb_device_handle *, int)
{
    return LIBUSB_SUCCESS;
}

int libusb_get_configuration(libusb_device_handle *, int *configuration)
{
    *configuration = 0;
    return LIBUSB_SUCCESS;
}

int libusb_claim_interface(libusb_device_handle *handle, int number)
{
    // exchange() tests and sets in one step, so of two handles claiming the same interface at once
    // only one succeeds.
    if (machine->claimed.at(size_t(number)).exchange(true))
        return LIBUSB_ERROR_BUSY;
    handle->claimedInterface = number;
    return LIBUSB_SUCCESS;
}

int libusb_release_interface(libusb_device_handle *, int)
{
    return machine->plugged ? LIBUSB_SUCCESS : LIBUSB_ERROR_NO_DEVICE;
}

int libusb_control_transfer(libusb_device_handle *, uint8_t, uint8_t request, uint16_t value, uint16_t index,
                            unsigned char *data, uint16_t length, unsigned)
{
    if (!machine->plugged)
        return LIBUSB_ERROR_NO_DEVICE;
    std::fill_n(data, length, 0);
    // EEPROM requests carry one 16-bit word, and index is the number of that word. Requests
    // without a branch here simply succeed, so a refused baud rate must come from the layers above
    // libusb.
    if (request == SIO_READ_EEPROM_REQUEST)
        qToLittleEndian(machine->eeprom.at(index), data);
    else if (request == SIO_WRITE_EEPROM_REQUEST)
        machine->eeprom.at(index) = value;
    else if (request == SIO_SET_LATENCY_TIMER_REQUEST)
        machine->latency = value;
    else if (request == SIO_GET_LATENCY_TIMER_REQUEST)
        *data = quint8(machine->latency);
    return length;
}

int libusb_bulk_transfer(libusb_device_handle *, unsigned char endpoint, unsigned char *data, int length,
                         int *transferred, unsigned)
{
    if (!machine->plugged)
        return LIBUSB_ERROR_NO_DEVICE;
    if (endpoint == ChannelBOut) {
        machine->analyser.feed(QByteArray(reinterpret_cast<char *>(data), length));
        *transferred = length;
        return LIBUSB_SUCCESS;
    }
    if (endpoint != ChannelBIn)
        return LIBUSB_ERROR_PIPE;

    // Every packet starts with the modem status, and one is sent when the latency timer runs out.
    if (machine->fifo.isEmpty()) {
        // Waiting no longer than the latency time keeps an idle reader from spinning. If nothing
        // comes, the packet consists of its two status bytes.
        machine->analyser.waitForOutput(machine->latency);
        machine->fifo = machine->analyser.takeOutput();
    }
    // Longer output is split: 600 bytes would leave as 510 and then 90, each part behind its own
    // status bytes.
    const QByteArray packet = QByteArray::fromHex("3260") + machine->fifo.left(PacketSize - StatusSize);
    machine->fifo.remove(0, PacketSize - StatusSize);
    std::memcpy(data, packet.constData(), size_t(packet.size()));
    *transferred = packet.size();
    return LIBUSB_SUCCESS;
}
}
#pragma GCC visibility pop

TEST_F(LibFtdi, ListsOpensWritesReadsAndCloses)
{
    EXPECT_TRUE(scan().isEmpty()) << "a blank EEPROM names no live channel";
    programChannelBAsFifo();
    const QList<ZMarviloxChipInformation> chips = scan();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips.first().index, 1);
    EXPECT_EQ(chips.first().serial, "77B");
    EXPECT_EQ(chips.first().description, "Marvilox V5 B");

    std::unique_ptr<ZMarviloxDevice> device(ZMarviloxFactory::openDevice(chips.first()));
    ASSERT_TRUE(device);
    // A chip that is already open yields the same device again. The unique_ptr above still owns
    // it, so this result must not go into a second one.
    EXPECT_EQ(ZMarviloxFactory::openDevice(chips.first()), device.get());
    ASSERT_TRUE(eventually([&] { return device->isInitialized(); }));
    EXPECT_EQ(device->label(), "77: 00042 (HF-SIM)");
    EXPECT_EQ(machine->latency, 1);

    // One sweep spans two packets.
    device->setSweeping(true);
    std::array<ZMeasurementValue, 51> sweep;
    int count = 0;
    // readData() may deliver only part of the sweep. The count grows until all 51 values are in,
    // and each call asks for no more than still fits into the array.
    ASSERT_TRUE(eventually([&] { return (count += device->readData(sweep.data() + count, 51 - count)) == 51; }));
    EXPECT_EQ(sweep.back().frequency, ZFrequency(500, ZFrequency::MHz));
    EXPECT_EQ(device->lastError(), 0);

    device.reset();
    EXPECT_FALSE(machine->analyser.isLoggedIn());
    EXPECT_EQ(machine->openHandles, 0);
}

TEST_F(LibFtdi, ReportsWhatTheChipCannotDoAndThatItIsGone)
{
    programChannelBAsFifo();
    ZFtdiChip chip("77B");
    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    ZFtdiChip rival("77B", 0, V5AnalyserPid);
    // Channel B is already claimed, so the second open fails although the chip is found.
    EXPECT_FALSE(rival.open(QIODevice::ReadWrite));
    EXPECT_EQ(rival.lastError(), ZFtdiError::DeviceNotOpened);

    EXPECT_TRUE(chip.setBaudRate(625'000) && chip.setDataCharacteristics(8, 2, 0) && chip.setFlowControl(0x0100, 0, 0));
    EXPECT_FALSE(chip.setBaudRate(50'000'000));
    EXPECT_EQ(chip.lastError(), ZFtdiError::InvalidBaudRate);
    EXPECT_FALSE(chip.setResetPipeRetryCount(3));
    EXPECT_EQ(chip.lastError(), ZFtdiError::NotSupported);

    ASSERT_TRUE(chip.setLatencyTime(2));
    ASSERT_TRUE(chip.FTDI_EEPROM_Program(nullptr, "XYZ"));
    // EEPROM strings take 16 bits for each character.
    const std::array<quint16, 3> serial{'X', 'Y', 'Z'};
    EXPECT_NE(std::search(machine->eeprom.begin(), machine->eeprom.end(), serial.begin(), serial.end()),
              machine->eeprom.end());
    // Writing the EEPROM through libftdi1 changes the latency timer, so the 2 from before has to
    // be restored afterwards.
    EXPECT_EQ(machine->latency, 2);
    chip.close();
    // Had writing the serial number lost the FIFO setting of channel B, this scan would find no
    // live channel.
    EXPECT_EQ(scan().size(), 1) << "the rest of the EEPROM is as it was";

    ASSERT_TRUE(chip.open(QIODevice::ReadWrite));
    // The chip has to notice this by itself. Closing must then free the handle even though
    // releasing the interface fails.
    machine->plugged = false;
    EXPECT_TRUE(eventually([&] { return chip.lastError() == ZFtdiError::IoError; }));
    chip.close();
    EXPECT_FALSE(chip.isOpen());
    EXPECT_EQ(machine->openHandles, 0);
}

TEST_F(LibFtdi, FindsNothingOnAMachineWithoutUsb)
{
    machine->hasUsb = false;
    EXPECT_TRUE(scan().isEmpty());
    // A failed libusb start counts as an empty bus: the scan above ends without an error, and
    // opening says that the device was not found.
    ZFtdiChip chip(0);
    EXPECT_FALSE(chip.open(QIODevice::ReadWrite));
    EXPECT_EQ(chip.lastError(), ZFtdiError::DeviceNotFound);
}
