/*
 * Holds the fixed table of known device files and finds its rows by id or by position. Both
 * lookups give pointers into the static table, which stay valid while the program runs and must
 * not be freed. The macros around the texts only mark them for the translation tools; the table
 * keeps the source texts, and translation is left to the code that shows them. A new row needs
 * MarviloxFileCount raised as well: with too many rows the table does not compile, and with too
 * few the rest would be zero-filled rows with id 0 and empty texts.
 */
#include "core/device/files/marviloxfiletable.h"

#include <algorithm>
#include <iterator>

namespace {

// Short names for the kinds keep the rows readable. Kind and group are independent of each other:
// file 1000 is LoggerData, yet it is listed under "Special" beside programs.
constexpr auto Firmware = marvilox_file_desc::Firmware;
constexpr auto Program = marvilox_file_desc::Program;
constexpr auto LoggerData = marvilox_file_desc::LoggerData;

} // namespace

// A group is marked for translation where it first appears.
const marvilox_file_desc MarviloxFileTable[MarviloxFileCount] = {
    {6, Firmware, QT_TRANSLATE_NOOP("FileNode", "Firmware"), QT_TRANSLATE_NOOP("FileNode", "NF-S: Signal Factor")},
    {10, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "HF: Calibration,    NF: 3D-Coil X")},
    {11, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "HF: ZF-Calibration, NF: 3D-Coil Y)")},
    {12, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: 3D-Coil Z")},
    {13, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: 3D MF-Sensor X")},
    {14, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: 3D MF-Sensor Y")},
    {15, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: 3D MF-Sensor Z")},
    {16, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: 3D EF-Sensor")},
    {17, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: Analog Input")},
    {18, Firmware, "Firmware",
     QT_TRANSLATE_NOOP("FileNode", "HF: AF-Map with Preamp ON,  NF: Calibration Broadband Detector")},
    {19, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "HF: AF-Map with Preamp OFF")},
    {20, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "HF: Calibration Broadband Detector")},
    {21, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: Correction Data 3D Earth Field Sensor")},
    {25, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "Attenuator")},
    {28, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "HF: AGC Linear Correction")},
    {29, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "HF: Noise Calibration")},
    {30, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "Device Information")},
    {31, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "HF: Calibration Date, NF: 3D-Coil Calibration Date")},
    {32, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: Calibration Date EF-Sensor")},
    {33, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "NF: Calibration Date 3D Earth Field Sensor")},
    {38, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "Firmware Update History")},
    {40, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "Filesystem Index")},
    {43, Firmware, "Firmware", QT_TRANSLATE_NOOP("FileNode", "Temporary Data")},
    {100, Program, QT_TRANSLATE_NOOP("FileNode", "Keypad"), QT_TRANSLATE_NOOP("FileNode", "Key 0")},
    {101, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 1")},
    {102, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 2")},
    {103, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 3")},
    {104, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 4")},
    {105, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 5")},
    {106, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 6")},
    {107, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 7")},
    {108, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 8")},
    {109, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Key 9")},
    {110, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Dot")},
    {111, Program, "Keypad", QT_TRANSLATE_NOOP("FileNode", "Shift")},
    {120, Program, QT_TRANSLATE_NOOP("FileNode", "Navigation"), QT_TRANSLATE_NOOP("FileNode", "Up")},
    {121, Program, "Navigation", QT_TRANSLATE_NOOP("FileNode", "Down")},
    {122, Program, "Navigation", QT_TRANSLATE_NOOP("FileNode", "Left")},
    {123, Program, "Navigation", QT_TRANSLATE_NOOP("FileNode", "Right")},
    {130, Program, "Navigation", QT_TRANSLATE_NOOP("FileNode", "Clear")},
    {131, Program, "Navigation", QT_TRANSLATE_NOOP("FileNode", "Enter")},
    {150, Program, QT_TRANSLATE_NOOP("FileNode", "Special"), QT_TRANSLATE_NOOP("FileNode", "Scan-Program")},
    {170, Program, "Special", QT_TRANSLATE_NOOP("FileNode", "DECT-Scan")},
    {200, Program, "Special", QT_TRANSLATE_NOOP("FileNode", "Logger-Program")},
    {1000, LoggerData, "Special", QT_TRANSLATE_NOOP("FileNode", "Logger-Data")},
};

// Ids have gaps, so an id is no position: file 10 is the second row, while position 10 holds file
// 19. An id without a row, such as 22, gives null, and callers have to check for that.
const marvilox_file_desc *lookup_file_desc(unsigned int id)
{
    // The scan compares every row until one matches and does not rely on the order of the ids. If
    // an id were entered twice, the first row would win.
    const auto *row = std::find_if(std::begin(MarviloxFileTable), std::end(MarviloxFileTable),
                                   [id](const marvilox_file_desc &file) { return file.id == id; });
    return row != std::end(MarviloxFileTable) ? row : nullptr;
}

const marvilox_file_desc *get_marvilox_filedesc(int index)
{
    // Valid positions run from 0 to 44, the last being file 1000; -1 and 45 both give null. A
    // caller can thus walk the table by counting up from 0 until it gets null.
    return index >= 0 && index < MarviloxFileCount ? &MarviloxFileTable[index] : nullptr;
}
