#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/device/usb/zusbbackend.h"
#include "tests/support/usb/simulatedperipheral.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>
#include <mutex>

/// How a chip shows itself on the bus. A chip of a dual-channel model is listed twice.
struct FakeChipSetup
{
    quint32 productId = 0;
    QString serial;
    QString description;
    ZUsb::ChipModel model = ZUsb::ChipModel::Other;
    /// The channel that leads to the peripheral and is in FIFO mode. The other one is mute.
    int liveChannel = 0;
};

/// One chip on a FakeUsbBus. Its operations go by the names of the functions of ZUsbPort.
class FakeUsbChip
{
    Q_DISABLE_COPY_MOVE(FakeUsbChip)

public:
    FakeUsbChip(const FakeChipSetup &setup, std::shared_ptr<SimulatedPeripheral> peripheral);

    SimulatedPeripheral &peripheral() const { return *m_peripheral; }
    bool isOpen() const;
    ZUsbIdentity identity() const;

    /// The chip leaves the lists, and all calls but close() fail with an I/O error.
    void unplug();
    /// Makes \a operation ("open", "read", ...) answer \a status; Ok mends it. "list" stands for
    /// reading the chip's strings in a scan.
    void setFailure(const QString &operation, ZUsbStatus status);
    /// A write sends at most \a bytes, and still reports success.
    void setWriteLimit(int bytes);

    /// The settings and purges so far, with their arguments: "setBaudRate 921600".
    QStringList settings() const;
    int callCount(const QString &operation) const;

private:
    friend class FakeUsbBackend;
    friend class FakeUsbPort;

    /// Counts the call and gives its status.
    ZUsbStatus enter(const QString &operation);

    const FakeChipSetup m_setup;
    const std::shared_ptr<SimulatedPeripheral> m_peripheral;

    mutable std::recursive_mutex m_mutex;
    ZUsbIdentity m_identity;
    QMap<unsigned, quint16> m_eeprom;
    QSet<int> m_openChannels;
    bool m_plugged = true;
    int m_writeLimit = -1;
    QMap<QString, ZUsbStatus> m_failures;
    QMap<QString, int> m_callCounts;
    QStringList m_settings;
};

class FakeUsbBackend;

/// Stands in for the machine's USB while it lives.
///
///     FakeUsbBus bus;
///     auto analyser = std::make_shared<SimulatedAnalyser>(MarviloxDeviceType::NF);
///     bus.attach(analyser->chipSetup(), analyser);
///     std::unique_ptr<ZMarviloxDevice> device(ZMarviloxFactory::openFirstMarvilox());
class FakeUsbBus
{
    Q_DISABLE_COPY_MOVE(FakeUsbBus)

public:
    FakeUsbBus();
    ~FakeUsbBus();

    /// Plugs a chip in; without a peripheral it is mute. The chip lives at least as long as the bus.
    FakeUsbChip &attach(const FakeChipSetup &setup, std::shared_ptr<SimulatedPeripheral> peripheral = {});

    /// The unclassified entry that a scan gives for the live channel of \a chip.
    ZMarviloxChipInformation information(const FakeUsbChip &chip) const;

    /// Makes the listing of \a productId answer \a status.
    void setListFailure(quint32 productId, ZUsbStatus status);
    /// The product ids of all listings and open attempts so far.
    QList<quint32> productIdsAsked() const;

private:
    const std::shared_ptr<FakeUsbBackend> m_backend;
};
