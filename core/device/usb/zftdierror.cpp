#include "core/device/usb/zftdierror.h"

#include "core/device/usb/zusbbackend.h"

namespace {

struct ErrorRow
{
    ZUsbStatus status;
    ZFtdiError::Code code;
    const char *text;
};

constexpr ErrorRow Errors[] = {
    {ZUsbStatus::Ok, ZFtdiError::NoError, "no error"},
    {ZUsbStatus::InvalidHandle, ZFtdiError::InvalidHandle, "invalid device handle"},
    {ZUsbStatus::DeviceNotFound, ZFtdiError::DeviceNotFound, "device not found"},
    {ZUsbStatus::DeviceNotOpened, ZFtdiError::DeviceNotOpened, "device not opened"},
    {ZUsbStatus::IoError, ZFtdiError::IoError, "input output error"},
    {ZUsbStatus::InsufficientResources, ZFtdiError::InsufficientResources, "insufficient resources"},
    {ZUsbStatus::InvalidParameter, ZFtdiError::InvalidParameter, "invalid parameter"},
    {ZUsbStatus::InvalidBaudRate, ZFtdiError::InvalidBaudRate, "invalid baud rate"},
    {ZUsbStatus::NotOpenedForErase, ZFtdiError::NotOpenedForErase, "device is not opened for erase"},
    {ZUsbStatus::NotOpenedForWrite, ZFtdiError::NotOpenedForWrite, "device is not opened for write"},
    {ZUsbStatus::WriteFailed, ZFtdiError::WriteFailed, "failed to write to the device"},
    {ZUsbStatus::EepromReadFailed, ZFtdiError::EepromReadFailed, "EEPROM read failed"},
    {ZUsbStatus::EepromWriteFailed, ZFtdiError::EepromWriteFailed, "EEPROM write failed"},
    {ZUsbStatus::EepromEraseFailed, ZFtdiError::EepromEraseFailed, "EEPROM erase failed"},
    {ZUsbStatus::EepromNotPresent, ZFtdiError::EepromNotPresent, "EEPROM is not present"},
    {ZUsbStatus::EepromNotProgrammed, ZFtdiError::EepromNotProgrammed, "EEPROM is not programmed"},
    {ZUsbStatus::InvalidArguments, ZFtdiError::InvalidArguments, "invalid arguments"},
    {ZUsbStatus::NotSupported, ZFtdiError::NotSupported, "not supported"},
    {ZUsbStatus::OtherError, ZFtdiError::OtherError, "some other error occured"},
    {ZUsbStatus::ListNotReady, ZFtdiError::ListNotReady, "device list is not ready"},
};

} // namespace

unsigned translateError(unsigned status)
{
    for (const ErrorRow &row : Errors) {
        if (row.status == ZUsbStatus(status))
            return row.code;
    }
    return ZFtdiError::OtherError;
}

QString ftdi_error_desc(int code)
{
    for (const ErrorRow &row : Errors) {
        if (row.code == code)
            return QString::fromLatin1(row.text);
    }
    return QStringLiteral("unknown error code");
}
