/*
 * Drives one open FTDI channel through libftdi and turns its negative results into ZUsbStatus
 * values. One thread sits in waitForData(), which collects bytes in m_received, while read() hands
 * them out and interruptWait() ends the wait. Calls that touch received bytes or libftdi's read
 * buffer go through lockReceiver(), so they fit in between two USB reads. The EEPROM calls for
 * strings and channel modes first load and decode the whole image into the context.
 */
#include "core/device/usb/zlibftdiport_p.h"

#include <QDeadlineTimer>

#include <ftdi.h>
#include <libusb.h>

#include <limits>
#include <utility>

namespace {

constexpr int ReadSize = 4096;
constexpr unsigned MinTransferSize = 64;
constexpr unsigned MaxTransferSize = 65536;
// libftdi takes these values as int, where a larger unsigned number would turn negative.
constexpr unsigned MaxInt = std::numeric_limits<int>::max();
// The word offset travels in a 16-bit field of the USB request, so a larger one would wrap round
// to another word.
constexpr unsigned MaxEepromOffset = std::numeric_limits<quint16>::max();

// libftdi reports failure by a negative number. Zero and positive results, such as byte counts,
// are success.
ZUsbStatus statusOf(int result, ZUsbStatus failure = ZUsbStatus::IoError)
{
    return result < 0 ? failure : ZUsbStatus::Ok;
}

} // namespace

void ZFtdiContextDeleter::operator()(ftdi_context *context) const
{
    // Also closes a device that is still open, so a port destroyed without close() does not keep
    // the channel claimed.
    ftdi_free(context);
}

ZLibFtdiPort::ZLibFtdiPort(ZFtdiContext context, const ZUsbIdentity &identity)
    : m_context(std::move(context))
    , m_identity(identity)
{
}

ZUsbStatus ZLibFtdiPort::close()
{
    // The handle is released even when the chip no longer answers.
    ftdi_usb_close(m_context.get());
    return ZUsbStatus::Ok;
}

// The waiting thread takes the lock again the moment it has released it. Whoever asked meanwhile
// holds the turnstile, and so comes first.
std::unique_lock<std::mutex> ZLibFtdiPort::lockReceiver()
{
    // Held only until the receiver lock is gained, then released on return. Between two rounds the
    // waiting thread therefore queues here behind a caller of read() or purge(), instead of taking
    // the receiver lock straight back.
    const std::lock_guard turn(m_turnstile);
    return std::unique_lock(m_receiverMutex);
}

// Ok means that bytes are there, the time is up or the wait was interrupted, so the caller has to
// look at what read() returns. With 0 the deadline has passed at once and no USB read takes place;
// with -1 it never passes.
ZUsbStatus ZLibFtdiPort::waitForData(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    // The exchange uses the flag up, so one interruption ends one wait. If it comes before the
    // wait begins, the next wait ends at once.
    while (!m_interrupted.exchange(false) && !deadline.hasExpired()) {
        const auto lock = lockReceiver();
        // Bytes from the round before end the loop here, as do bytes that nobody has fetched since
        // an earlier wait.
        if (!m_received.isEmpty())
            break;
        unsigned char bytes[ReadSize];
        // A count of 0 means that the latency timer ran out without data. That and a USB time-out
        // are normal, and lead to another round until the deadline.
        const int count = ftdi_read_data(m_context.get(), bytes, ReadSize);
        if (count > 0)
            m_received.append(reinterpret_cast<const char *>(bytes), count);
        else if (count < 0 && count != LIBUSB_ERROR_TIMEOUT)
            return ZUsbStatus::IoError;
    }
    return ZUsbStatus::Ok;
}

void ZLibFtdiPort::interruptWait()
{
    // Takes no lock and so returns at once. A USB read already under way finishes before the loop
    // sees the flag.
    m_interrupted = true;
}

ZUsbStatus ZLibFtdiPort::read(QByteArray *data)
{
    // Hands over all bytes collected so far and leaves the store empty. Having none is no error:
    // the result is then an empty array.
    const auto lock = lockReceiver();
    *data = std::exchange(m_received, {});
    return ZUsbStatus::Ok;
}

ZUsbStatus ZLibFtdiPort::write(const QByteArray &data, qint64 *written)
{
    // Works without the receiver lock, so a write need not wait for a pending USB read. A failure
    // counts as 0 bytes written, even if libftdi had already sent some chunks.
    const int count =
        ftdi_write_data(m_context.get(), reinterpret_cast<const unsigned char *>(data.constData()), data.size());
    *written = qMax(count, 0);
    return statusOf(count);
}

ZUsbStatus ZLibFtdiPort::purge(bool tx, bool rx)
{
    // Held over both steps, or waitForData() could store old bytes again between the clearing here
    // and the flush in the chip.
    const auto lock = lockReceiver();
    if (rx) {
        m_received.clear();
        // Empties the chip's receive buffer and libftdi's own. If it fails, the transmit side is
        // left as it is.
        if (ftdi_tciflush(m_context.get()) < 0)
            return ZUsbStatus::IoError;
    }
    return tx ? statusOf(ftdi_tcoflush(m_context.get())) : ZUsbStatus::Ok;
}

ZUsbStatus ZLibFtdiPort::reset()
{
    const auto lock = lockReceiver();
    // Bytes from before the reset are dropped even if the reset then fails.
    m_received.clear();
    return statusOf(ftdi_usb_reset(m_context.get()));
}

ZUsbStatus ZLibFtdiPort::setTimeouts(unsigned, unsigned writeMs)
{
    // read() never waits, so there is nothing for a read time-out to limit.
    const auto lock = lockReceiver();
    // Larger values are capped: 5000 stays 5000, while 4294967295 becomes 2147483647. A 0 makes
    // libusb wait without limit.
    m_context->usb_write_timeout = int(qMin(writeMs, MaxInt));
    return ZUsbStatus::Ok;
}

ZUsbStatus ZLibFtdiPort::setResetPipeRetryCount(unsigned)
{
    return ZUsbStatus::NotSupported;
}

ZUsbStatus ZLibFtdiPort::setFlowControl(quint16 mode, quint8 xon, quint8 xoff)
{
    switch (mode) {
    case ZUsb::NoFlowControl:
        return statusOf(ftdi_setflowctrl(m_context.get(), SIO_DISABLE_FLOW_CTRL));
    case ZUsb::RtsCts:
        return statusOf(ftdi_setflowctrl(m_context.get(), SIO_RTS_CTS_HS));
    case ZUsb::DtrDsr:
        return statusOf(ftdi_setflowctrl(m_context.get(), SIO_DTR_DSR_HS));
    case ZUsb::XonXoff:
        return statusOf(ftdi_setflowctrl_xonxoff(m_context.get(), xon, xoff));
    default:
        return ZUsbStatus::InvalidParameter;
    }
}

ZUsbStatus ZLibFtdiPort::setDataCharacteristics(quint8 wordLength, quint8 stopBits, quint8 parity)
{
    // The numbers are cast straight to libftdi's enums below, which is right only while both sides
    // count alike.
    static_assert(int(ZUsb::OneStopBit) == STOP_BIT_1 && int(ZUsb::TwoStopBits) == STOP_BIT_2);
    static_assert(int(ZUsb::NoParity) == NONE && int(ZUsb::SpaceParity) == SPACE);
    // libftdi numbers stop bits and parities from 0 without gaps, so an upper bound is enough to
    // keep out values that its enums lack.
    if ((wordLength != BITS_7 && wordLength != BITS_8) || stopBits > STOP_BIT_2 || parity > SPACE)
        return ZUsbStatus::InvalidParameter;
    return statusOf(ftdi_set_line_property(m_context.get(), ftdi_bits_type(wordLength), ftdi_stopbits_type(stopBits),
                                           ftdi_parity_type(parity)));
}

ZUsbStatus ZLibFtdiPort::setBaudRate(unsigned baud)
{
    constexpr int UnreachableRate = -1;
    // libftdi returns -1 for a rate it cannot produce and other negative numbers for USB trouble.
    // A rate beyond int takes the same -1 and never reaches the chip.
    const int result = baud > MaxInt ? UnreachableRate : ftdi_set_baudrate(m_context.get(), int(baud));
    return result == UnreachableRate ? ZUsbStatus::InvalidBaudRate : statusOf(result);
}

ZUsbStatus ZLibFtdiPort::setSpecialCharacters(quint8 eventChar, bool eventEnabled, quint8 errorChar, bool errorEnabled)
{
    if (ftdi_set_event_char(m_context.get(), eventChar, eventEnabled) < 0)
        return ZUsbStatus::IoError;
    return statusOf(ftdi_set_error_char(m_context.get(), errorChar, errorEnabled));
}

ZUsbStatus ZLibFtdiPort::setTransferSizes(unsigned inSize, unsigned outSize)
{
    if (qMin(inSize, outSize) < MinTransferSize || qMax(inSize, outSize) > MaxTransferSize)
        return ZUsbStatus::InvalidParameter;

    // Setting the read chunk size replaces libftdi's read buffer, which must not happen during a
    // read in waitForData(). The step can fail for lack of memory, hence its own status.
    const auto lock = lockReceiver();
    if (ftdi_read_data_set_chunksize(m_context.get(), inSize) < 0)
        return ZUsbStatus::InsufficientResources;
    return statusOf(ftdi_write_data_set_chunksize(m_context.get(), outSize));
}

ZUsbStatus ZLibFtdiPort::setLatency(quint8 msecs)
{
    // libftdi accepts 1 to 255, so 0 is the one value of this type to refuse.
    return msecs == 0 ? ZUsbStatus::InvalidParameter : statusOf(ftdi_set_latency_timer(m_context.get(), msecs));
}

ZUsbStatus ZLibFtdiPort::setBitMode(quint8 mask, quint8 mode)
{
    return statusOf(ftdi_set_bitmode(m_context.get(), mask, mode));
}

ZUsbStatus ZLibFtdiPort::readIdentity(ZUsbIdentity *identity)
{
    // The chip took its USB descriptors from the EEPROM.
    *identity = m_identity;
    return ZUsbStatus::Ok;
}

ZUsbStatus ZLibFtdiPort::loadEeprom()
{
    // Fills the image inside the context, which the size query and the decoding below work on.
    // Callers may use decoded values only after Ok.
    if (ftdi_read_eeprom(m_context.get()) < 0)
        return ZUsbStatus::EepromReadFailed;

    // libftdi cannot tell the size of a blank EEPROM, and must not decode one.
    int size = 0;
    if (ftdi_get_eeprom_value(m_context.get(), CHIP_SIZE, &size) < 0 || size <= 0)
        return ZUsbStatus::EepromNotProgrammed;
    return statusOf(ftdi_eeprom_decode(m_context.get(), false), ZUsbStatus::EepromNotProgrammed);
}

ZUsbStatus ZLibFtdiPort::programStrings(const QString &description, const QString &serial)
{
    const auto lock = lockReceiver();
    if (const ZUsbStatus status = loadEeprom(); status != ZUsbStatus::Ok)
        return status;

    ftdi_context *context = m_context.get();
    // Build makes a whole new image from the decoded values, which is why the old one is loaded
    // first: all other settings carry over. The null keeps the manufacturer. Strings that do not
    // fit make the build fail before anything is written.
    if (ftdi_eeprom_set_strings(context, nullptr, description.toLatin1().constData(), serial.toLatin1().constData()) < 0
        || ftdi_eeprom_build(context) < 0)
        return ZUsbStatus::InvalidParameter;

    // Writing the EEPROM changes the latency timer.
    unsigned char latency = 0;
    // The latency is read before the write, so that it can be restored. If it cannot be read, the
    // EEPROM stays untouched.
    if (ftdi_get_latency_timer(context, &latency) < 0 || ftdi_write_eeprom(context) < 0)
        return ZUsbStatus::EepromWriteFailed;
    // readIdentity() answers from this copy, so it reports the new strings without asking the chip
    // again.
    m_identity.description = description;
    m_identity.serial = serial;
    return statusOf(ftdi_set_latency_timer(context, latency));
}

ZUsbStatus ZLibFtdiPort::readFifoModes(bool *channelA, bool *channelB)
{
    if (const ZUsbStatus status = loadEeprom(); status != ZUsbStatus::Ok)
        return status;

    const auto isFifo = [this](ftdi_eeprom_value channelType) {
        // Stays UART if libftdi cannot tell the type, so the answer is then false.
        int type = CHANNEL_IS_UART;
        return ftdi_get_eeprom_value(m_context.get(), channelType, &type) >= 0 && type == CHANNEL_IS_FIFO;
    };
    *channelA = isFifo(CHANNEL_A_TYPE);
    *channelB = isFifo(CHANNEL_B_TYPE);
    return ZUsbStatus::Ok;
}

ZUsbStatus ZLibFtdiPort::readEepromWord(unsigned offset, quint16 *value)
{
    if (offset > MaxEepromOffset)
        return ZUsbStatus::InvalidParameter;
    return statusOf(ftdi_read_eeprom_location(m_context.get(), int(offset), value), ZUsbStatus::EepromReadFailed);
}

ZUsbStatus ZLibFtdiPort::writeEepromWord(unsigned offset, quint16 value)
{
    // libftdi writes single words only behind the part that the checksum covers.
    constexpr unsigned FirstUnprotectedOffset = 0x80;
    // Offset 0x7F is refused here as unsupported, 0x80 is the first to pass, and 0x10000 fails the
    // range check below.
    if (offset < FirstUnprotectedOffset)
        return ZUsbStatus::NotSupported;
    if (offset > MaxEepromOffset)
        return ZUsbStatus::InvalidParameter;
    return statusOf(ftdi_write_eeprom_location(m_context.get(), int(offset), value), ZUsbStatus::EepromWriteFailed);
}

ZUsbStatus ZLibFtdiPort::eraseEeprom()
{
    // For chips with a built-in EEPROM libftdi reports success without erasing anything.
    if (m_context->type == TYPE_R || m_context->type == TYPE_230X)
        return ZUsbStatus::NotSupported;
    return statusOf(ftdi_erase_eeprom(m_context.get()), ZUsbStatus::EepromEraseFailed);
}
