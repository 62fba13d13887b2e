#pragma once

#include "core/device/usb/zftdierror.h"
#include "core/device/usb/zmarviloxchipinformation.h"
#include "core/device/usb/zusbbackend.h"
#include "core/zmarviloxglobal.h"

#include <QIODevice>

#include <memory>

class ZFtdiChipPrivate;

/// One FTDI USB-serial chip as a QIODevice.
///
/// While the chip is open, one thread drains it into a read buffer and another empties a write
/// buffer into it, so that read() and write() never wait for USB. Any thread may call them; as with
/// every QIODevice, callers in different threads take turns. The waits, bytesAvailable() and
/// bytesToWrite() need no such care. Signals are emitted in the thread that constructed the chip.
///
/// A function that returns false has, unless it says otherwise, stored a ZFtdiError::Code as
/// lastError(), set errorString() and emitted error().
class ZMARVILOX_EXPORT ZFtdiChip : public QIODevice
{
    Q_OBJECT

public:
    /// A chip to open by serial number. Vendor id 0 stands for FTDI's; with product id 0, open()
    /// tries the maker's product ids in turn.
    explicit ZFtdiChip(const QString &serial, unsigned short vendorId = 0, unsigned short productId = 0,
                       QObject *parent = nullptr);
    /// A chip to open by its position among the attached chips with these ids.
    explicit ZFtdiChip(int index, unsigned short vendorId = 0, unsigned short productId = 0, QObject *parent = nullptr);
    ~ZFtdiChip() override;

    bool isSequential() const override;
    /// Always opens unbuffered. On a chip that is open already it fails without an error code.
    bool open(OpenMode mode) override;
    /// Sends what is still buffered, then closes. If the chip refuses, it stays open and usable.
    void close() override;

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    /// True at once if bytes are buffered.
    bool waitForReadyRead(int msecs) override;
    /// True if a block went out during the wait.
    bool waitForBytesWritten(int msecs) override;
    /// True as soon as everything written so far has been handed to the chip. Sets no error code.
    bool waitUntilSent(int msecs);

    /// Fills all of \a info but its kind from the chip's EEPROM. Gives up without an error code
    /// when the chip stays busy for ten seconds.
    virtual bool getDeviceInfo(ZMarviloxChipInformation *info);
    /// Drops the bytes not yet sent (\a tx) and not yet read (\a rx), here and in the chip.
    virtual bool purge(bool tx, bool rx);

    int lastError() const;

    /// Makes chips with these ids visible. open() and the chip lists do this by themselves.
    static bool setVidPid(unsigned vendorId, unsigned productId);

    /// Copies the traffic into capture files from the next open() on. Switching off acts at once.
    void setIoMirroring(bool read, bool write);
    /// Sets the folder of the capture files for chips constructed afterwards. It must be absolute,
    /// exist and not be the root; any other \a path turns capturing off. It is given in the file
    /// system's encoding (QFile::encodeName()).
    static void setIoMirrorLocation(const char *path);

    /// Not available: logs a warning and returns false, without an error code.
    bool resetPort();
    bool resetDevice();
    bool setTimeouts(unsigned readMs, unsigned writeMs);
    bool setResetPipeRetryCount(unsigned count);
    /// \a mode is a ZUsb::FlowControl.
    bool setFlowControl(unsigned short mode, unsigned char xon, unsigned char xoff);
    /// \a stopBits is a ZUsb::StopBits, \a parity a ZUsb::Parity.
    bool setDataCharacteristics(unsigned char wordLength, unsigned char stopBits, unsigned char parity);
    bool setBaudRate(unsigned baud);
    bool setChars(unsigned char eventChar, unsigned char eventEnabled, unsigned char errorChar,
                  unsigned char errorEnabled);
    bool setUSBParameters(unsigned inSize, unsigned outSize);
    bool setLatencyTime(unsigned char ms);
    /// \a mode is a ZUsb::BitMode.
    bool setBitMode(unsigned char mask, unsigned char mode);

    bool readEE(unsigned wordOffset, unsigned short *value);
    bool writeEE(unsigned wordOffset, unsigned short value);
    bool eraseEE();
    /// Rewrites the description (cut to 63 characters) and the serial number (cut to 15) in the
    /// EEPROM. Null keeps a string as it is.
    bool FTDI_EEPROM_Program(const char *description, const char *serial);

signals:
    void error(int code);

protected:
    /// 0 while nothing is buffered; -1 once the chip is closed as well.
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

    /// Shared with the emulator, which puts its own threads behind the same buffers.
    const std::unique_ptr<ZFtdiChipPrivate> d;

private:
    friend class ZFtdiChipPrivate;
};
