/*
 * Finds FTDI channels through libftdi and opens them. Both list() and open() run a fresh Scan,
 * which turns each attached chip into one entry per channel. open() looks the address up among
 * these entries, and uses the position to find the device and channel to open. The libftdi context
 * then moves into the new port, which owns it from there on.
 */
#include "core/device/usb/zlibftdibackend_p.h"

#include "core/device/usb/zlibftdiport_p.h"

#include <ftdi.h>
#include <libusb.h>

namespace {

struct ModelRow
{
    /// The release number in the device descriptor, by which FTDI's chips tell their model.
    quint16 release;
    ZUsb::ChipModel model;
    int channelCount;
};

// Chips without a row here count as single-channel ones: release 0x0700 yields two channels,
// 0x0600 yields one of model Other.
constexpr ModelRow MultiChannelModels[] = {
    {0x0500, ZUsb::ChipModel::Dual2232C, 2},
    {0x0700, ZUsb::ChipModel::Dual2232H, 2},
    {0x0800, ZUsb::ChipModel::Other, 4},
};

ModelRow modelOf(quint16 release)
{
    for (const ModelRow &row : MultiChannelModels) {
        if (row.release == release)
            return row;
    }
    return {release, ZUsb::ChipModel::Other, 1};
}

/// The attached channels with one pair of ids, and what it takes to open each of them.
class Scan
{
    // A copy would free the same device list a second time.
    Q_DISABLE_COPY_MOVE(Scan)

public:
    // What open() needs for the channel at the same position in channels. Both lists must grow
    // together. The device pointer belongs to the scan's list, so it must be used while the Scan
    // lives.
    struct Location
    {
        libusb_device *device;
        int channel;
        ZUsbIdentity identity;
    };

    Scan(ftdi_context *context, quint16 vendorId, quint16 productId)
    {
        // On failure both lists stay empty and status tells why. The destructor still runs and
        // frees whatever list there is.
        if (ftdi_usb_find_all(context, &m_devices, vendorId, productId) < 0) {
            status = ZUsbStatus::IoError;
            return;
        }
        for (const ftdi_device_list *node = m_devices; node; node = node->next)
            addChip(context, node->dev);
    }

    ~Scan() { ftdi_list_free(&m_devices); }

    ZUsbStatus status = ZUsbStatus::Ok;
    QVector<ZUsbChannel> channels;
    QVector<Location> locations;

private:
    void addChip(ftdi_context *context, libusb_device *device)
    {
        libusb_device_descriptor descriptor{};
        libusb_get_device_descriptor(device, &descriptor);

        // Asking for a string that the chip does not have counts as a failure.
        constexpr int StringSize = 128;
        // The buffers start zeroed, so a string that is absent or could not be read becomes an
        // empty QString.
        char description[StringSize] = {};
        char serial[StringSize] = {};
        const bool readable =
            ftdi_usb_get_strings2(context, device, nullptr, 0, descriptor.iProduct ? description : nullptr, StringSize,
                                  descriptor.iSerialNumber ? serial : nullptr, StringSize)
            >= 0;

        const ZUsbIdentity identity{descriptor.idVendor, descriptor.idProduct, QString::fromLatin1(serial),
                                    QString::fromLatin1(description)};
        const ModelRow row = modelOf(descriptor.bcdDevice);
        for (int channel = 0; channel < row.channelCount; ++channel) {
            channels.append(ZUsbChannel::of(identity, row.model, channel, row.channelCount));
            // A chip whose strings cannot be read, for instance because it may not be opened, is
            // still listed, but marked.
            channels.last().status = readable ? ZUsbStatus::Ok : ZUsbStatus::DeviceNotOpened;
            locations.append({device, channel, identity});
        }
    }

    ftdi_device_list *m_devices = nullptr;
};

} // namespace

ZUsbStatus ZLibFtdiBackend::admitIds(quint16, quint16)
{
    // libftdi sees chips with any ids.
    return ZUsbStatus::Ok;
}

ZUsbStatus ZLibFtdiBackend::list(quint16 vendorId, quint16 productId, QVector<ZUsbChannel> *channels)
{
    channels->clear();
    // Without a context, as when libusb cannot start, the result is an empty list and no error.
    const ZFtdiContext context(ftdi_new());
    if (!context)
        return ZUsbStatus::Ok;

    // Declared after the context and so destroyed before it, because the device list must go
    // before the libusb session it came from.
    const Scan scan(context.get(), vendorId, productId);
    *channels = scan.channels;
    return scan.status;
}

ZUsbStatus ZLibFtdiBackend::open(const ZUsbAddress &address, std::unique_ptr<ZUsbPort> *port)
{
    ZFtdiContext context(ftdi_new());
    if (!context)
        return ZUsbStatus::DeviceNotFound;

    const Scan scan(context.get(), address.vendorId, address.productId);
    const int position = address.positionIn(scan.channels);
    if (position < 0)
        return ZUsbStatus::DeviceNotFound;

    const Scan::Location &location = scan.locations.at(position);
    // libftdi wants the interface chosen before the device is opened, as opening claims it.
    // INTERFACE_A is 1, so channel 0 gives 1 and channel 1 gives 2, which is INTERFACE_B.
    if (ftdi_set_interface(context.get(), ftdi_interface(INTERFACE_A + location.channel)) < 0
        || ftdi_usb_open_dev(context.get(), location.device) < 0)
        return ZUsbStatus::DeviceNotOpened;

    *port = std::make_unique<ZLibFtdiPort>(std::move(context), location.identity);
    return ZUsbStatus::Ok;
}
