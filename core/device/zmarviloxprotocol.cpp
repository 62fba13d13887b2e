#include "core/device/zmarviloxprotocol.h"

#include "core/device/zmakerconstants.h"

#include <utility>

namespace MarviloxProtocol {

namespace {

template <std::size_t Size>
QByteArray toByteArray(const std::array<quint8, Size> &bytes)
{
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
    for (int i = 0; i + 1 < bytes.size(); i += WordSize)
        std::swap(data[i], data[i + 1]);
    return bytes;
}

} // namespace MarviloxProtocol
