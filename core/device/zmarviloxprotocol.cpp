/*
 * Builds request frames and works out how long a frame is from its first bytes. The builders go
 * through frame(), except for the two fixed identification sequences, while the lookups search the
 * tables in the header by code byte.
 */
#include "core/device/zmarviloxprotocol.h"

#include "core/device/zmakerconstants.h"

#include <algorithm>
#include <utility>

namespace MarviloxProtocol {

namespace {

template <std::size_t Size>
QByteArray toByteArray(const std::array<quint8, Size> &bytes)
{
    // The explicit size keeps zero bytes, at which a plain C string would end.
    return {reinterpret_cast<const char *>(bytes.data()), int(Size)};
}

} // namespace

const ReplyType *findReplyType(quint8 code)
{
    for (const ReplyType &type : marvilox_status_reply_table) {
        if (type.code == code)
            return &type;
    }
    return nullptr;
}

int requestLength(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return 1;
    const auto row =
        std::find_if(marvilox_request_table.begin(), marvilox_request_table.end(),
                     [code = quint8(bytes.front())](const RequestType &type) { return type.code == code; });
    if (row == marvilox_request_table.end())
        return 1;
    // The last header byte counts the data words: with n = 3 the frame has 4 + 2 * 3 = 10 bytes.
    // With fewer than 4 bytes present the result is 4, so ask again when more arrive.
    if (row->code == WriteFileRequest && bytes.size() >= row->length)
        return row->length + WordSize * quint8(bytes.at(row->length - 1));
    return row->length;
}

QByteArray identificationCommand()
{
    return toByteArray(MakerConstants::IdentificationCommand);
}

QByteArray identificationReply()
{
    return toByteArray(MakerConstants::IdentificationReply);
}

QByteArray logoutRequest()
{
    return frame(LogoutRequest);
}

QByteArray getVariableRequest(vid_t vid)
{
    return frame(GetVariableRequest, vid);
}

QByteArray setVariableRequest(vid_t vid, float value)
{
    return frame(SetVariableRequest, vid, value);
}

QByteArray stopMeasuringRequest()
{
    return setVariableRequest(SV::UsbMeasurementData, 0.0F);
}

QByteArray swapBytePairs(QByteArray bytes)
{
    char *data = bytes.data();
    // With 5 bytes this swaps 0 with 1 and 2 with 3, then stops at i = 4.
    for (int i = 0; i + 1 < bytes.size(); i += WordSize)
        std::swap(data[i], data[i + 1]);
    return bytes;
}

} // namespace MarviloxProtocol
