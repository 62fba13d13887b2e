#pragma once

#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

/// The result of a USB operation. The chip lists report these numbers as they are; ZFtdiChip
/// turns them into its own codes with translateError().
enum class ZUsbStatus : unsigned {
    Ok = 0,
    InvalidHandle = 1,
    DeviceNotFound = 2,
    DeviceNotOpened = 3,
    IoError = 4,
    InsufficientResources = 5,
    InvalidParameter = 6,
    InvalidBaudRate = 7,
    NotOpenedForErase = 8,
    NotOpenedForWrite = 9,
    WriteFailed = 10,
    EepromReadFailed = 11,
    EepromWriteFailed = 12,
    EepromEraseFailed = 13,
    EepromNotPresent = 14,
    EepromNotProgrammed = 15,
    InvalidArguments = 16,
    NotSupported = 17,
    OtherError = 18,
    ListNotReady = 19,
};

/// The values that the chip settings take.
namespace ZUsb {

enum FlowControl : quint16 { NoFlowControl = 0, RtsCts = 0x0100, DtrDsr = 0x0200, XonXoff = 0x0400 };
enum StopBits : quint8 { OneStopBit = 0, TwoStopBits = 2 };
enum Parity : quint8 { NoParity = 0, OddParity = 1, EvenParity = 2, MarkParity = 3, SpaceParity = 4 };
enum BitMode : quint8 { ResetMode = 0, MpsseMode = 2 };

/// The chip models that differ in which of their channels is used.
enum class ChipModel { Other, Dual2232C, Dual2232H };

} // namespace ZUsb

/// The ids and strings that a chip keeps in its EEPROM.
struct ZUsbIdentity
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString serial;
    QString description;
};

/// One channel of an attached chip.
struct ZMARVILOX_EXPORT ZUsbChannel
{
    /// Anything but Ok means that the strings could not be read.
    ZUsbStatus status = ZUsbStatus::Ok;
    ZUsb::ChipModel model = ZUsb::ChipModel::Other;
    QString serial;
    QString description;

    /// The entry for \a channel (from 0) of a chip. If the chip has several channels, their letter
    /// is appended to the serial number and, after a blank, to the description.
    static ZUsbChannel of(const ZUsbIdentity &chip, ZUsb::ChipModel model, int channel, int channelCount);
};

/// Names the channel to open among those that ZUsbBackend::list() gives for a pair of ids.
struct ZMARVILOX_EXPORT ZUsbAddress
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    bool byIndex = true;
    int index = 0;
    QString serial;

    /// The position of the channel in \a channels, or -1.
    int positionIn(const QVector<ZUsbChannel> &channels) const;
};

/// One open channel of a chip. Destroying the port releases the channel.
///
/// The caller serialises all calls but waitForData() and interruptWait(), which may run beside any
/// other call except close().
class ZMARVILOX_EXPORT ZUsbPort
{
    Q_DISABLE_COPY_MOVE(ZUsbPort)

public:
    ZUsbPort() = default;
    virtual ~ZUsbPort();

    /// After a failure the port is still open; after success it may only be destroyed.
    virtual ZUsbStatus close() = 0;

    /// Returns as soon as received bytes are waiting, at the latest after \a msecs. A time-out is
    /// no failure.
    virtual ZUsbStatus waitForData(int msecs) = 0;
    /// Ends the current waitForData(), or the next one if none is in progress.
    virtual void interruptWait() = 0;
    /// Takes all received bytes, which may be none, without waiting.
    virtual ZUsbStatus read(QByteArray *data) = 0;
    virtual ZUsbStatus write(const QByteArray &data, qint64 *written) = 0;
    virtual ZUsbStatus purge(bool tx, bool rx) = 0;

    virtual ZUsbStatus reset() = 0;
    virtual ZUsbStatus setTimeouts(unsigned readMs, unsigned writeMs) = 0;
    virtual ZUsbStatus setResetPipeRetryCount(unsigned count) = 0;
    virtual ZUsbStatus setFlowControl(quint16 mode, quint8 xon, quint8 xoff) = 0;
    virtual ZUsbStatus setDataCharacteristics(quint8 wordLength, quint8 stopBits, quint8 parity) = 0;
    virtual ZUsbStatus setBaudRate(unsigned baud) = 0;
    virtual ZUsbStatus setSpecialCharacters(quint8 eventChar, bool eventEnabled, quint8 errorChar,
                                            bool errorEnabled) = 0;
    virtual ZUsbStatus setTransferSizes(unsigned inSize, unsigned outSize) = 0;
    virtual ZUsbStatus setLatency(quint8 msecs) = 0;
    virtual ZUsbStatus setBitMode(quint8 mask, quint8 mode) = 0;

    /// The strings come without a channel letter.
    virtual ZUsbStatus readIdentity(ZUsbIdentity *identity) = 0;
    virtual ZUsbStatus programStrings(const QString &description, const QString &serial) = 0;
    /// Whether the EEPROM puts the channels of a dual-channel chip into FIFO mode.
    virtual ZUsbStatus readFifoModes(bool *channelA, bool *channelB) = 0;
    virtual ZUsbStatus readEepromWord(unsigned offset, quint16 *value) = 0;
    virtual ZUsbStatus writeEepromWord(unsigned offset, quint16 value) = 0;
    virtual ZUsbStatus eraseEeprom() = 0;
};

/// The way to the attached FTDI chips. Nothing above this interface knows a USB library.
///
/// All functions may be called from any thread.
class ZMARVILOX_EXPORT ZUsbBackend
{
    Q_DISABLE_COPY_MOVE(ZUsbBackend)

public:
    ZUsbBackend() = default;
    virtual ~ZUsbBackend();

    /// The back end in use: the one on libftdi1, unless another was set.
    static std::shared_ptr<ZUsbBackend> instance();
    /// Replaces the back end for later scans and opens; null restores the one on libftdi1.
    static void setInstance(std::shared_ptr<ZUsbBackend> backend);

    /// Makes chips with these ids visible to list() and open().
    virtual ZUsbStatus admitIds(quint16 vendorId, quint16 productId) = 0;
    /// Gives all channels of the attached chips with these ids, open ones included.
    virtual ZUsbStatus list(quint16 vendorId, quint16 productId, QVector<ZUsbChannel> *channels) = 0;
    /// Fails with DeviceNotFound if there is no such channel, with DeviceNotOpened if it is in use.
    virtual ZUsbStatus open(const ZUsbAddress &address, std::unique_ptr<ZUsbPort> *port) = 0;
};
