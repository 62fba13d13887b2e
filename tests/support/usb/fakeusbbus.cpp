/*
 * Simulates the USB driver layer. FakeUsbBus installs a FakeUsbBackend as the backend instance,
 * and open() hands out ports that pass data to and from a SimulatedPeripheral. Both list() and
 * open() scan the attached chips afresh, so positions follow the order of attachment. Apart from
 * interruptWait(), the port's calls go through FakeUsbChip::enter(), which counts them and decides
 * their status. Where both locks are needed, the backend's is taken before the chip's; enter()
 * takes the chip's again under callers that hold it, so that one has to be recursive.
 */
#include "tests/support/usb/fakeusbbus.h"

#include "core/device/zmakerconstants.h"

#include <vector>

FakeUsbChip::FakeUsbChip(const FakeChipSetup &setup, std::shared_ptr<SimulatedPeripheral> peripheral)
    : m_setup(setup)
    , m_peripheral(peripheral ? std::move(peripheral) : std::make_shared<SimulatedPeripheral>())
    , m_identity{MakerConstants::UsbVendorId, quint16(setup.productId), setup.serial, setup.description}
{
}

bool FakeUsbChip::isOpen() const
{
    const std::lock_guard lock(m_mutex);
    return !m_openChannels.isEmpty();
}

ZUsbIdentity FakeUsbChip::identity() const
{
    const std::lock_guard lock(m_mutex);
    return m_identity;
}

void FakeUsbChip::unplug()
{
    {
        const std::lock_guard lock(m_mutex);
        m_plugged = false;
    }
    // Wakes a waitForData() on the live channel, which would otherwise sit out its time-out. That
    // wait still returns the status it got on entry; the next call gets IoError.
    m_peripheral->interruptWait();
}

// The operation is the name of a port method, or "open" or "list" from the backend. The status
// stays in force until another one, such as Ok, replaces it.
void FakeUsbChip::setFailure(const QString &operation, ZUsbStatus status)
{
    const std::lock_guard lock(m_mutex);
    m_failures.insert(operation, status);
}

// A negative limit means none. With a limit of 3, a write of 5 bytes feeds the first 3 and reports
// 3 as written.
void FakeUsbChip::setWriteLimit(int bytes)
{
    const std::lock_guard lock(m_mutex);
    m_writeLimit = bytes;
}

QStringList FakeUsbChip::settings() const
{
    const std::lock_guard lock(m_mutex);
    return m_settings;
}

int FakeUsbChip::callCount(const QString &operation) const
{
    const std::lock_guard lock(m_mutex);
    return m_callCounts.value(operation);
}

// Counts the call even if it then fails. Being unplugged takes precedence over a status from
// setFailure(), except for "close", which still works on a chip that is gone.
ZUsbStatus FakeUsbChip::enter(const QString &operation)
{
    const std::lock_guard lock(m_mutex);
    ++m_callCounts[operation];
    if (!m_plugged && operation != QLatin1String("close"))
        return ZUsbStatus::IoError;
    return m_failures.value(operation, ZUsbStatus::Ok);
}

class FakeUsbPort final : public ZUsbPort
{
public:
    // Only the live channel talks to the chip's peripheral. Another channel gets one of its own,
    // so bytes written there never reach the chip's.
    FakeUsbPort(std::shared_ptr<FakeUsbChip> chip, int channel)
        : m_chip(std::move(chip))
        , m_channel(channel)
        , m_peer(channel == m_chip->m_setup.liveChannel ? m_chip->m_peripheral
                                                        : std::make_shared<SimulatedPeripheral>())
    {
    }

    // The channel becomes free here and not in close(), so it can be opened again only once the
    // port object is destroyed.
    ~FakeUsbPort() override
    {
        const std::lock_guard lock(m_chip->m_mutex);
        m_chip->m_openChannels.remove(m_channel);
    }

    ZUsbStatus close() override { return m_chip->enter(__func__); }

    ZUsbStatus waitForData(int msecs) override
    {
        // Not done through run(), which would hold the chip's lock during the wait and block
        // unplug() and calls from other threads.
        const ZUsbStatus status = m_chip->enter(__func__);
        if (status == ZUsbStatus::Ok)
            m_peer->waitForOutput(msecs);
        return status;
    }

    void interruptWait() override { m_peer->interruptWait(); }

    ZUsbStatus read(QByteArray *data) override
    {
        return run(__func__, [&] { *data = m_peer->takeOutput(); });
    }

    ZUsbStatus write(const QByteArray &data, qint64 *written) override
    {
        return run(__func__, [&] {
            const QByteArray sent = m_chip->m_writeLimit < 0 ? data : data.left(m_chip->m_writeLimit);
            m_peer->feed(sent);
            *written = sent.size();
        });
    }

    ZUsbStatus purge(bool tx, bool rx) override
    {
        // Only the receiving side has something to drop, as write() hands its bytes to the
        // peripheral at once.
        if (rx)
            m_peer->dropOutput();
        return note(__func__, {tx, rx});
    }

    ZUsbStatus reset() override { return note(__func__, {}); }
    ZUsbStatus setTimeouts(unsigned readMs, unsigned writeMs) override { return note(__func__, {readMs, writeMs}); }
    ZUsbStatus setResetPipeRetryCount(unsigned count) override { return note(__func__, {count}); }
    ZUsbStatus setFlowControl(quint16 mode, quint8 xon, quint8 xoff) override
    {
        return note(__func__, {mode, xon, xoff});
    }
    ZUsbStatus setDataCharacteristics(quint8 wordLength, quint8 stopBits, quint8 parity) override
    {
        return note(__func__, {wordLength, stopBits, parity});
    }
    ZUsbStatus setBaudRate(unsigned baud) override { return note(__func__, {baud}); }
    ZUsbStatus setSpecialCharacters(quint8 eventChar, bool eventEnabled, quint8 errorChar, bool errorEnabled) override
    {
        return note(__func__, {eventChar, eventEnabled, errorChar, errorEnabled});
    }
    ZUsbStatus setTransferSizes(unsigned inSize, unsigned outSize) override
    {
        return note(__func__, {inSize, outSize});
    }
    ZUsbStatus setLatency(quint8 msecs) override { return note(__func__, {msecs}); }
    ZUsbStatus setBitMode(quint8 mask, quint8 mode) override { return note(__func__, {mask, mode}); }

    ZUsbStatus readIdentity(ZUsbIdentity *identity) override
    {
        return run(__func__, [&] { *identity = m_chip->m_identity; });
    }

    ZUsbStatus programStrings(const QString &description, const QString &serial) override
    {
        // Changes the identity that scan() reads, so the next listing shows the new strings. The
        // setup keeps the old ones.
        return run(__func__, [&] {
            m_chip->m_identity.description = description;
            m_chip->m_identity.serial = serial;
        });
    }

    ZUsbStatus readFifoModes(bool *channelA, bool *channelB) override
    {
        return run(__func__, [&] {
            *channelA = m_chip->m_setup.liveChannel == 0;
            *channelB = m_chip->m_setup.liveChannel == 1;
        });
    }

    ZUsbStatus readEepromWord(unsigned offset, quint16 *value) override
    {
        // An offset that was never written, or was erased since, reads as ErasedWord.
        return run(__func__, [&] { *value = m_chip->m_eeprom.value(offset, ErasedWord); });
    }
    ZUsbStatus writeEepromWord(unsigned offset, quint16 value) override
    {
        return run(__func__, [&] { m_chip->m_eeprom.insert(offset, value); });
    }
    ZUsbStatus eraseEeprom() override
    {
        return run(__func__, [&] { m_chip->m_eeprom.clear(); });
    }

private:
    static constexpr quint16 ErasedWord = 0xFFFF;

    /// Runs \a action under the chip's lock, unless \a operation is set to fail.
    ZUsbStatus run(const char *operation, const std::function<void()> &action)
    {
        // Held across the check and the action, so that the chip cannot be unplugged in between.
        const std::lock_guard lock(m_chip->m_mutex);
        const ZUsbStatus status = m_chip->enter(operation);
        if (status == ZUsbStatus::Ok)
            action();
        return status;
    }

    // Records a setting as text for settings(): setBaudRate(9600) adds "setBaudRate 9600", and
    // purge(true, false) adds "purge 1 0". A call that fails adds nothing.
    ZUsbStatus note(const char *setting, std::initializer_list<unsigned> arguments)
    {
        QStringList words{setting};
        for (const unsigned argument : arguments)
            words << QString::number(argument);
        return run(setting, [&] { m_chip->m_settings << words.join(' '); });
    }

    // Must stay declared before m_peer, whose initializer reads it after the constructor's
    // argument has been moved from.
    const std::shared_ptr<FakeUsbChip> m_chip;
    const int m_channel;
    const std::shared_ptr<SimulatedPeripheral> m_peer;
};

class FakeUsbBackend final : public ZUsbBackend
{
public:
    ZUsbStatus admitIds(quint16, quint16) override { return ZUsbStatus::Ok; }

    ZUsbStatus list(quint16 vendorId, quint16 productId, QVector<ZUsbChannel> *channels) override
    {
        const std::lock_guard lock(mutex);
        // Noted before the outcome is known, so failed requests count too.
        asked << productId;
        *channels = scan(vendorId, productId).channels;
        // A failure set for the product changes only the status; the channels are filled in all
        // the same.
        return listFailures.value(productId, ZUsbStatus::Ok);
    }

    ZUsbStatus open(const ZUsbAddress &address, std::unique_ptr<ZUsbPort> *port) override
    {
        const std::lock_guard lock(mutex);
        asked << address.productId;
        // The address is resolved against the chips plugged in now, not against an earlier list.
        const Scan found = scan(address.vendorId, address.productId);
        const int position = address.positionIn(found.channels);
        if (position < 0)
            return ZUsbStatus::DeviceNotFound;

        const auto &[chip, channel] = found.locations.at(size_t(position));
        const std::lock_guard chipLock(chip->m_mutex);
        if (const ZUsbStatus status = chip->enter("open"); status != ZUsbStatus::Ok)
            return status;
        // A channel has at most one port at a time. The attempt has been counted under "open" by
        // then.
        if (chip->m_openChannels.contains(channel))
            return ZUsbStatus::DeviceNotOpened;
        chip->m_openChannels.insert(channel);
        *port = std::make_unique<FakeUsbPort>(chip, channel);
        return ZUsbStatus::Ok;
    }

    // Finds the index that the chip's live channel has among all channels with the same vendor and
    // product. With two such chips of two channels each, channel 1 of the second has index 3.
    ZMarviloxChipInformation information(const FakeUsbChip &chip)
    {
        const std::lock_guard lock(mutex);
        const ZUsbIdentity identity = chip.identity();
        const Scan found = scan(identity.vendorId, identity.productId);
        for (int i = 0; i < found.channels.size(); ++i) {
            const auto &[owner, channel] = found.locations.at(size_t(i));
            if (owner.get() == &chip && channel == chip.m_setup.liveChannel)
                return {i, found.channels[i].serial, found.channels[i].description, identity.vendorId,
                        identity.productId};
        }
        // Reached when the scan does not hold the live channel, for example because the chip is
        // unplugged.
        return {};
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<FakeUsbChip>> chips;
    QMap<quint32, ZUsbStatus> listFailures;
    QList<quint32> asked;

private:
    struct Scan
    {
        QVector<ZUsbChannel> channels;
        // Parallel to channels: the entry at an index names the chip and channel that the listed
        // one belongs to.
        std::vector<std::pair<std::shared_ptr<FakeUsbChip>, int>> locations;
    };

    // The caller must hold the backend's mutex, which guards chips.
    Scan scan(quint16 vendorId, quint16 productId) const
    {
        Scan found;
        for (const auto &chip : chips) {
            const std::lock_guard lock(chip->m_mutex);
            if (!chip->m_plugged || chip->m_identity.vendorId != vendorId || chip->m_identity.productId != productId)
                continue;
            const int channelCount = chip->m_setup.model == ZUsb::ChipModel::Other ? 1 : 2;
            for (int channel = 0; channel < channelCount; ++channel) {
                found.channels << ZUsbChannel::of(chip->m_identity, chip->m_setup.model, channel, channelCount);
                // Counts "list" once per channel and scan, and open() and information() scan as
                // well. For a chip with two channels, one list() and one open() make it 4.
                found.channels.last().status = chip->enter("list");
                found.locations.emplace_back(chip, channel);
            }
        }
        return found;
    }
};

FakeUsbBus::FakeUsbBus()
    : m_backend(std::make_shared<FakeUsbBackend>())
{
    ZUsbBackend::setInstance(m_backend);
}

FakeUsbBus::~FakeUsbBus()
{
    // A port that is still open shares ownership of its chip, so the chip outlives the bus if need
    // be.
    ZUsbBackend::setInstance(nullptr);
}

FakeUsbChip &FakeUsbBus::attach(const FakeChipSetup &setup, std::shared_ptr<SimulatedPeripheral> peripheral)
{
    const std::lock_guard lock(m_backend->mutex);
    // The vector holds pointers, so the returned reference stays valid when later chips make it
    // grow.
    return *m_backend->chips.emplace_back(std::make_shared<FakeUsbChip>(setup, std::move(peripheral)));
}

ZMarviloxChipInformation FakeUsbBus::information(const FakeUsbChip &chip) const
{
    return m_backend->information(chip);
}

void FakeUsbBus::setListFailure(quint32 productId, ZUsbStatus status)
{
    const std::lock_guard lock(m_backend->mutex);
    m_backend->listFailures.insert(productId, status);
}

// The products asked for by list() and open(), in order and with repeats.
QList<quint32> FakeUsbBus::productIdsAsked() const
{
    const std::lock_guard lock(m_backend->mutex);
    return m_backend->asked;
}
