/*
 * Turns an error code into a text by searching a constant table.
 */
#include "core/device/zmarviloxtypes.h"

QString marvilox_error_desc(int code)
{
    // Each row carries its own code, so the order of the rows does not matter and a gap in the
    // enum would do no harm. A new error code needs a row here, or it gets the fallback text
    // below.
    static constexpr struct
    {
        MarviloxError::Code code;
        const char *text;
    } errors[] = {
        {MarviloxError::UnknownVariable, "unknown MARVILOX variable"},
        {MarviloxError::UnknownDeviceType, "unknown MARVILOX device type"},
        {MarviloxError::IoBackend, "IO backend error"},
        {MarviloxError::IoRead, "IO read error"},
        {MarviloxError::IoWrite, "IO write error"},
        {MarviloxError::VerificationFailed, "MARVILOX verification process failed"},
        {MarviloxError::GetVariableFailed, "failed to get MARVILOX variable"},
        {MarviloxError::SetVariableFailed, "failed to set MARVILOX variable"},
        {MarviloxError::DeleteFileFailed, "failed to delete file from MARVILOX"},
        {MarviloxError::FileNotFound, "MARVILOX file not found"},
        {MarviloxError::FileSystemFull, "MARVILOX filesystem is full"},
        {MarviloxError::AccessViolation, "MARVILOX access violation"},
        {MarviloxError::UnexpectedData, "received unexpected data from MARVILOX"},
        {MarviloxError::UnknownReply, "received a unknown reply from MARVILOX"},
        {MarviloxError::UnexpectedReply, "received a unexpected reply from MARVILOX"},
        {MarviloxError::UnknownError, "unknown MARVILOX error"},
    };
    // Code 10, for example, passes nine rows and returns the text of FileNotFound.
    for (const auto &error : errors) {
        if (error.code == code)
            return QLatin1String(error.text);
    }
    // Also reached for NoError, which has no row, so check for an error before showing this text.
    return QStringLiteral("unknown error code");
}
