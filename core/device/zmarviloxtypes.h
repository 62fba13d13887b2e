#pragma once

#include "core/zmarviloxglobal.h"

#include <QFlags>
#include <QMetaType>
#include <QString>

/// A device family or a kind of device object. The values are stored in profiles.
enum class MarviloxDeviceType : quint32 {
    Unknown = 0,          ///< No device is of this type.
    Any = 0x1,            ///< Every analyser; as a detection result, one of unknown family.
    NF = 0x2,             ///< The low-frequency family.
    HF = 0x4,             ///< The high-frequency family, HF V4 and V5 included.
    HFV4 = 0x8,           ///< Its fourth generation, V5 included.
    V5 = 0x10,            ///< Its fifth generation.
    ExtendedRange = 0x80, ///< The extended-range model series.
    Usb = 0x100,          ///< Connected through USB hardware.
    Tcp = 0x200,          ///< Connected through a TCP socket to a network bridge.
    Replay = 0x400,       ///< Plays a recording.
    Switch = 0x800,       ///< A switch proxy in front of another device.
    Network = 0x1000,     ///< A client of the measurement server.
    Emulator = 0x8000,    ///< Connected to the FTDI emulator.
};
Q_DECLARE_FLAGS(MarviloxDeviceTypes, MarviloxDeviceType)
Q_DECLARE_OPERATORS_FOR_FLAGS(MarviloxDeviceTypes)
Q_DECLARE_METATYPE(MarviloxDeviceType)

/// The option bits of ZMarviloxDevice::features().
enum class ZMarviloxFeature : quint16 {
    MemoryExpansion = 0x1,             ///< Option 001
    Tcxo = 0x2,                        ///< Option 002
    Preamplifier = 0x4,                ///< Option 020
    BroadbandPowermeter = 0x8,         ///< Option 20x
    DdcFilter = 0x10,                  ///< Option 005
    Sensor3D = 0x20,                   ///< Option 006, the static magnetic-field sensor
    Extension20MHz = 0x80,             ///< Option 008
    Sensor3D24Bit = 0x100,             ///< Option 009
    Extension30MHz = 0x200,            ///< Option 010
    SignalAudioDetector = 0x400,       ///< Option 015
    Extension9kHz = 0x800,             ///< Option 900
    HighFrequencySensitivity = 0x1000, ///< Option 800
};

/// The codes of ZMarviloxDevice::lastError().
namespace MarviloxError {
enum Code : int {
    NoError = 0,
    UnknownVariable = 1,
    UnknownDeviceType = 2,
    IoBackend = 3,
    IoRead = 4,
    IoWrite = 5,
    VerificationFailed = 6,
    GetVariableFailed = 7,
    SetVariableFailed = 8,
    DeleteFileFailed = 9,
    FileNotFound = 10,
    FileSystemFull = 11,
    AccessViolation = 12,
    UnexpectedData = 13,  ///< A byte that starts no reply frame.
    UnknownReply = 14,    ///< A reply whose code is not handled.
    UnexpectedReply = 15, ///< A reply that no request was waiting for.
    UnknownError = 16,
};
} // namespace MarviloxError

/// The fixed English text of a MarviloxError::Code; "unknown error code" for 0 and all others.
ZMARVILOX_EXPORT QString marvilox_error_desc(int code);

/// The device files that the libraries address by id.
namespace MarviloxFile {
enum Id : quint16 {
    None = 0, ///< Not a file.
    SignalFactor = 6,
    Calibration = 10,
    StaticSensorOffsets = 21,
    AgcCorrection = 28,
    NoiseCalibration = 29,
    DeviceInformation = 30,
    CalibrationDate = 31,
    History = 38,
    Index = 40,
    LastFirmwareFile = 98,
    LastSystemFile = 200, ///< The user's own files follow.
    FirstLoggerData = 1000,
};
} // namespace MarviloxFile

/// An analyser's answer to a file request. Every value but Ok is a failure, listed or not.
namespace MarviloxFileStatus {
enum Code : int {
    Ok = 0,
    NotFound = 1,
    FileSystemFull = 2,
    AccessError = 3,
};
} // namespace MarviloxFileStatus

/// Positions in ZMarviloxDevice::manufacturerInformation(). The list can be shorter.
namespace MarviloxInfo {
enum Field : int {
    Model = 0,
    HardwareVersion = 1,
    BoardRevision = 2,
    Battery = 3,
    FirstFirmware = 4,
    ManufacturingDate = 5, ///< "dd.MM.yyyy"
    SerialNumber = 6,
    RegisteredBy = 7,
    Comment = 8,
};
} // namespace MarviloxInfo
