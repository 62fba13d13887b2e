#pragma once

#include "core/zmarviloxglobal.h"

#include <QString>

/// The error codes of ZFtdiChip.
namespace ZFtdiError {

enum Code : int {
    NoError = 0,
    InvalidHandle = 1,
    DeviceNotFound = 2,
    DeviceNotOpened = 3,
    IoError = 4,
    InsufficientResources = 5,
    InvalidArguments = 6,
    InvalidParameter = 7,
    InvalidBaudRate = 8,
    ListNotReady = 9,
    NotOpenedForErase = 10,
    NotOpenedForWrite = 11,
    WriteFailed = 12,
    NotSupported = 13,
    OtherError = 14,
    EepromReadFailed = 15,
    EepromWriteFailed = 16,
    EepromEraseFailed = 17,
    EepromNotPresent = 18,
    EepromNotProgrammed = 19,
};

} // namespace ZFtdiError

/// The ZFtdiError::Code for the number of a ZUsbStatus; OtherError for an unknown number.
ZMARVILOX_EXPORT unsigned translateError(unsigned status);

/// The English text of a ZFtdiError::Code.
ZMARVILOX_EXPORT QString ftdi_error_desc(int code);
