#pragma once

#include "core/device/zvariables.h"
#include "core/zmarviloxglobal.h"

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <type_traits>

/// The binary protocol of the analysers. A frame is a code byte followed by little-endian fields.
namespace MarviloxProtocol {

/// The first byte of a request, with the fields that follow it.
enum RequestCode : quint8 {
    NopRequest = 0x00,
    IdentifyRequest = 0x01,        ///< Four fixed bytes; see identificationCommand().
    LogoutRequest = 0x02,          ///< Not answered.
    ReadFileRequest = 0x10,        ///< u16 file id, u16 offset in 16-bit words
    WriteFileRequest = 0x11,       ///< u16 file id, u8 n, n 16-bit words
    DeleteFileRequest = 0x12,      ///< u16 file id
    MaxTransferSizeRequest = 0x13, ///< No fields.
    GetVariableRequest = 0x20,     ///< u16 variable id
    SetVariableRequest = 0x21,     ///< u16 variable id, f32 value
};

/// One row of marvilox_request_table.
struct RequestType
{
    quint8 code;
    qint32 length; ///< Of the whole frame; for WriteFileRequest without its data words.
};

inline constexpr std::array<RequestType, 9> marvilox_request_table = {{
    {NopRequest, 1},
    {IdentifyRequest, 5},
    {LogoutRequest, 1},
    {ReadFileRequest, 5},
    {WriteFileRequest, 4},
    {DeleteFileRequest, 3},
    {MaxTransferSizeRequest, 1},
    {GetVariableRequest, 3},
    {SetVariableRequest, 7},
}};

/// The length of the request at the front of \a bytes, as far as they tell it: a write counts its
/// data words once its header has arrived, and a byte that starts no request stands alone.
ZMARVILOX_EXPORT int requestLength(const QByteArray &bytes);

/// The first byte of a reply, with the fields that follow it.
enum ReplyCode : quint8 {
    UST_NOP = 0x00,
    UST_IDACK = 0x01,      ///< Four fixed bytes; see identificationReply().
    UST_FILESTAT = 0x10,   ///< s8 MarviloxFileStatus::Code
    UST_FTMAXSIZE = 0x11,  ///< u8 largest chunk in 16-bit words
    UST_FTREADDAT = 0x12,  ///< u8 n, n 16-bit words
    UST_GETSTPRES = 0x20,  ///< u8 status, f32 value; answers the oldest get request
    UST_SETSTPRES = 0x21,  ///< u8 status; answers the oldest set request
    UST_AMPFREQDAT = 0x22, ///< u32 time, u32 frequency in 10 Hz, f32 floor, f32 level in dBm
    UST_PHYFREQDAT = 0x23, ///< u32 time, u16 sensor, u32 frequency in 0.1 Hz, f32 floor, f32 value
    EMUL_GETVAR = 0x60,    ///< u8 status, u16 variable id, f32 value; from the emulator only
    EMUL_SETVAR = 0x61,    ///< u8 status, u16 variable id, f32 value; from the emulator only
};

/// The status of a variable reply that reports success.
constexpr quint8 StatusOk = 0;

/// Files are transferred in words of this many bytes.
constexpr int WordSize = 2;

/// One row of marvilox_status_reply_table.
struct ReplyType
{
    quint32 code;
    qint32 length; ///< Of the whole frame; for UST_FTREADDAT without its data words.
    const char *name;
};

inline constexpr std::array<ReplyType, 11> marvilox_status_reply_table = {{
    {UST_NOP, 1, "UST_NOP"},
    {UST_IDACK, 5, "UST_IDACK"},
    {UST_AMPFREQDAT, 17, "UST_AMPFREQDAT"},
    {UST_PHYFREQDAT, 19, "UST_PHYFREQDAT"},
    {UST_GETSTPRES, 6, "UST_GETSTPRES"},
    {UST_SETSTPRES, 2, "UST_SETSTPRES"},
    {UST_FILESTAT, 2, "UST_FILESTAT"},
    {UST_FTMAXSIZE, 2, "UST_FTMAXSIZE"},
    {UST_FTREADDAT, 2, "UST_FTREADDAT"},
    {EMUL_GETVAR, 8, "EMUL_GETVAR"},
    {EMUL_SETVAR, 8, "EMUL_SETVAR"},
}};

/// The row for a frame that starts with \a code; null when no frame does.
ZMARVILOX_EXPORT const ReplyType *findReplyType(quint8 code);

/// Builds a frame. Each field takes as many bytes as its type has:
/// `frame(EMUL_GETVAR, StatusOk, vid, 1.0F)`.
template <typename... Fields>
QByteArray frame(quint8 code, Fields... fields)
{
    static_assert(((std::is_arithmetic_v<Fields> && sizeof(Fields) <= sizeof(quint32)) && ...),
                  "A field is an integer of up to 32 bits or a float");
    QByteArray bytes(int((sizeof(code) + ... + sizeof(Fields))), Qt::Uninitialized);
    char *out = bytes.data();
    *out++ = char(code);
    ((qToLittleEndian(fields, out), out += sizeof(fields)), ...);
    return bytes;
}

/// Reads the fields of a frame one after the other, starting behind the code byte.
class FieldReader
{
public:
    explicit FieldReader(QByteArray frame)
        : m_frame(std::move(frame))
    {
    }

    /// The next field; 0 when the frame is too short for it.
    template <typename T>
    T next()
    {
        const int offset = m_offset;
        m_offset += int(sizeof(T));
        return m_offset <= m_frame.size() ? qFromLittleEndian<T>(m_frame.constData() + offset) : T();
    }

    /// The bytes not read yet.
    QByteArray rest() const { return m_frame.mid(m_offset); }

private:
    QByteArray m_frame;
    int m_offset = 1;
};

ZMARVILOX_EXPORT QByteArray identificationCommand();
ZMARVILOX_EXPORT QByteArray identificationReply();
ZMARVILOX_EXPORT QByteArray logoutRequest();
ZMARVILOX_EXPORT QByteArray getVariableRequest(vid_t vid);
ZMARVILOX_EXPORT QByteArray setVariableRequest(vid_t vid, float value);

/// The set request that switches the stream of measured values off.
ZMARVILOX_EXPORT QByteArray stopMeasuringRequest();

/// Exchanges the two bytes of every word, as the analyser stores text. An odd last byte stays.
ZMARVILOX_EXPORT QByteArray swapBytePairs(QByteArray bytes);

} // namespace MarviloxProtocol
