#include "core/device/engine/zinformationfiles.h"

#include "core/device/zmarviloxprotocol.h"

#include <QtEndian>

using MarviloxProtocol::swapBytePairs;
using MarviloxProtocol::WordSize;

namespace ZInformationFiles {

std::optional<float> signalFactor(const QByteArray &file)
{
    constexpr int MinimumNumber = 2;
    constexpr int Divisor = 10;

    // An empty file and a number beyond int both read as 0.
    const int number = swapBytePairs(file).toHex().toInt(nullptr, 16);
    if (number < MinimumNumber)
        return std::nullopt;
    const int factor = number / Divisor; // Without the fraction, on purpose.
    return float(factor);
}

ZFrequency calibratedFrequencyMaximum(const QByteArray &file)
{
    // One word for each step, in hundredths of a decibel.
    constexpr qint64 FirstFrequencyMHz = -100;
    constexpr qint64 StepMHz = 100;
    constexpr qint16 Uncalibrated = -10000;

    bool calibrated = false;
    for (int end = 0; end + WordSize <= file.size(); end += WordSize) {
        if (qFromLittleEndian<qint16>(file.constData() + end) != Uncalibrated)
            calibrated = true;
        else if (calibrated)
            return {FirstFrequencyMHz + end * StepMHz / WordSize, ZFrequency::MHz};
    }
    return {FirstFrequencyMHz + file.size() * StepMHz / WordSize, ZFrequency::MHz};
}

DeviceInformation deviceInformation(const QByteArray &file)
{
    if (file.size() < WordSize)
        return {};

    // The text ends at the first zero byte.
    const QByteArray text = swapBytePairs(file.mid(WordSize));
    return {qFromLittleEndian<quint16>(file.constData()), QString::fromUtf8(text.constData()).split(u';')};
}

std::optional<QDate> calibrationDate(const QByteArray &file)
{
    enum Byte { Month, Day, YearInCentury, Century, Size };
    constexpr int FirstYear = 2000;
    constexpr int LastMonth = 12;
    constexpr int LastDay = 31;

    if (file.size() != Size)
        return std::nullopt;

    // Packed decimal digits are the hexadecimal text of the byte.
    bool valid = true;
    const auto number = [&](Byte position) {
        bool ok = false;
        const int value = file.mid(position, 1).toHex().toInt(&ok);
        valid = valid && ok;
        return value;
    };
    const int year = number(Century) * 100 + number(YearInCentury);
    const int month = number(Month);
    const int day = number(Day);
    if (!valid || year < FirstYear || month > LastMonth || day > LastDay)
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace ZInformationFiles
