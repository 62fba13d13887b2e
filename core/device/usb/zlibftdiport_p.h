#pragma once

#include "core/device/usb/zusbbackend.h"

#include <atomic>
#include <mutex>

struct ftdi_context;

struct ZFtdiContextDeleter
{
    void operator()(ftdi_context *context) const;
};
using ZFtdiContext = std::unique_ptr<ftdi_context, ZFtdiContextDeleter>;

/// A channel opened with libftdi1.
///
/// libftdi has no receive queue and no event for arriving bytes, so waitForData() does the USB
/// reads and keeps their bytes for read(). The chip answers each of them when its latency timer
/// runs out, which paces the loop.
class ZLibFtdiPort final : public ZUsbPort
{
public:
    ZLibFtdiPort(ZFtdiContext context, const ZUsbIdentity &identity);

    ZUsbStatus close() override;

    ZUsbStatus waitForData(int msecs) override;
    void interruptWait() override;
    ZUsbStatus read(QByteArray *data) override;
    ZUsbStatus write(const QByteArray &data, qint64 *written) override;
    ZUsbStatus purge(bool tx, bool rx) override;

    ZUsbStatus reset() override;
    ZUsbStatus setTimeouts(unsigned readMs, unsigned writeMs) override;
    ZUsbStatus setResetPipeRetryCount(unsigned count) override;
    ZUsbStatus setFlowControl(quint16 mode, quint8 xon, quint8 xoff) override;
    ZUsbStatus setDataCharacteristics(quint8 wordLength, quint8 stopBits, quint8 parity) override;
    ZUsbStatus setBaudRate(unsigned baud) override;
    ZUsbStatus setSpecialCharacters(quint8 eventChar, bool eventEnabled, quint8 errorChar, bool errorEnabled) override;
    ZUsbStatus setTransferSizes(unsigned inSize, unsigned outSize) override;
    ZUsbStatus setLatency(quint8 msecs) override;
    ZUsbStatus setBitMode(quint8 mask, quint8 mode) override;

    ZUsbStatus readIdentity(ZUsbIdentity *identity) override;
    ZUsbStatus programStrings(const QString &description, const QString &serial) override;
    ZUsbStatus readFifoModes(bool *channelA, bool *channelB) override;
    ZUsbStatus readEepromWord(unsigned offset, quint16 *value) override;
    ZUsbStatus writeEepromWord(unsigned offset, quint16 value) override;
    ZUsbStatus eraseEeprom() override;

private:
    std::unique_lock<std::mutex> lockReceiver();
    ZUsbStatus loadEeprom();

    const ZFtdiContext m_context;
    ZUsbIdentity m_identity;

    std::mutex m_turnstile;
    /// Guards m_received and libftdi's own read buffer.
    std::mutex m_receiverMutex;
    QByteArray m_received;
    std::atomic<bool> m_interrupted{false};
};
