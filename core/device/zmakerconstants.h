#pragma once

#include <QtGlobal>

#include <array>

/// The values that only the maker of the devices can supply.
///
/// Apart from the vendor id, the first byte of the identification frames and the model "QEB",
/// everything here is a PLACEHOLDER. The emulator and the tests work with any values; a real
/// device is found and answers only once the true ones are filled in.
namespace MakerConstants {

constexpr quint16 UsbVendorId = 0x0403;

/// A USB product id. The factory refuses chips with an id below the lowest one.
using UsbPid = quint32;

constexpr UsbPid ClassicAnalyserPid = 0x7101;
constexpr UsbPid V5AnalyserPid = 0x7102;
constexpr UsbPid V4AnalyserPid = 0x7103;
constexpr UsbPid GpsLoggerPid = 0x7104;
constexpr UsbPid DualChannelPreampPid = 0x7105;
constexpr UsbPid PreampPid = 0x7106;

/// All product ids, in the order in which a chip of unknown id is looked for.
inline constexpr std::array<UsbPid, 6> _zorvane_usb_pid_list = {
    ClassicAnalyserPid, V5AnalyserPid, V4AnalyserPid, GpsLoggerPid, DualChannelPreampPid, PreampPid,
};

/// The request that identifies an analyser, and the whole frame with which it answers.
inline constexpr std::array<quint8, 5> IdentificationCommand = {0x01, 0xC1, 0xC2, 0xC3, 0xC4};
inline constexpr std::array<quint8, 5> IdentificationReply = {0x01, 0xA1, 0xA2, 0xA3, 0xA4};

/// The model designations that select frequency limits, broadband option and zero level.
/// They are searched for in a device's model text, so none may be contained in another.
namespace Model {
constexpr char WideRange[] = "WIDE-1";         ///< HF V4, 1 MHz to 9.4 GHz
constexpr char WideRangeSecond[] = "WIDE-2";   ///< HF V4, 1 MHz to 9.4 GHz
constexpr char WideRangeQeb[] = "QEB";         ///< HF V4, 1 MHz to 9.4 GHz
constexpr char WideRangeVariant[] = "WIDE-3";  ///< HF V4, 1 MHz to 9.4 GHz
constexpr char Range8GHzVariant[] = "EIGHT-2"; ///< HF V4 up to 8 GHz
constexpr char Range8GHz[] = "EIGHT-1";        ///< HF V4 up to 8 GHz
constexpr char Range6GHz[] = "HEXA-1";         ///< HF up to 6 GHz
constexpr char Range6GHzSecond[] = "HEXA-2";   ///< A further 6 GHz family
constexpr char Range4GHz[] = "FOUR-1";         ///< HF up to 4 GHz
constexpr char Range2500MHz[] = "TWO-1";       ///< HF up to 2.5 GHz
constexpr char LowBand[] = "LOW-1";            ///< HF from 700 MHz
} // namespace Model

} // namespace MakerConstants
