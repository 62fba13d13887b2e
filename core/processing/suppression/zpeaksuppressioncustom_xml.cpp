#include "core/processing/suppression/zpeaksuppressioncustom.h"
#include "core/zmarviloxlogging_p.h"

#include "core/util/zdomutil.h"
#include "core/util/znumbertext.h"

#include <QDomElement>

#include <algorithm>

using ZDomUtil::descendants;

namespace {

using SuppressionPoint = ZPeakSuppressionCustom::SuppressionPoint;

ZFrequency frequencyAttribute(const QDomElement &element, const QString &name)
{
    return ZFrequency(element.attribute(name));
}

MarviloxDeviceType deviceClass(const QDomElement &deviceConfig)
{
    const QString name = deviceConfig.attribute(QStringLiteral("class"), QStringLiteral("hf")).toLower();
    if (name == QLatin1String("hf"))
        return MarviloxDeviceType::HF;
    if (name.endsWith(QLatin1String("v4")))
        return MarviloxDeviceType::HFV4;
    return name == QLatin1String("nf") ? MarviloxDeviceType::NF : MarviloxDeviceType::Unknown;
}

int sensorCode(const QDomElement &deviceConfig)
{
    constexpr std::pair<char, ZSensor::Code> Initials[] = {
        {'e', ZSensor::ElectricField}, {'s', ZSensor::StaticX}, {'m', ZSensor::MagneticX}, {'a', ZSensor::Analog}};

    const QString name = deviceConfig.attribute(QStringLiteral("sensor"));
    for (const auto &[initial, code] : Initials) {
        if (name.startsWith(QLatin1Char(initial), Qt::CaseInsensitive))
            return code;
    }
    return ZPeakSuppressionCustom::AnySensor;
}

SuppressionPoint readPoint(const QDomElement &element, const QString &frequencyName)
{
    return {frequencyAttribute(element, frequencyName), frequencyAttribute(element, QStringLiteral("width")),
            float(ZNumberText::toFinite(element.attribute(QStringLiteral("maxPeak"))).value_or(0.0))};
}

void appendSequence(ZPeakSuppressionCustom::Points &points, const QDomElement &sequence)
{
    SuppressionPoint point = readPoint(sequence, QStringLiteral("start"));
    const ZFrequency start = point.frequency;
    const ZFrequency stop = frequencyAttribute(sequence, QStringLiteral("stop"));
    const ZFrequency step = frequencyAttribute(sequence, QStringLiteral("step"));
    if (step <= ZFrequency() || stop < start)
        return;

    const double steps = (stop - start) / step;
    if (points.size() + steps >= ZPeakSuppressionCustom::MaxPointsPerList) {
        qCWarning(lcProcessing, "%s: skipping the sequence in line %d, it has too many points", Q_FUNC_INFO,
                  sequence.lineNumber());
        return;
    }

    // The quotient may have been rounded down, so one more point is tried.
    for (int i = 0; i <= int(steps) + 1; ++i) {
        point.frequency = start + step * i;
        if (point.frequency <= stop)
            points.append(point);
    }
}

} // namespace

ZPeakSuppressionCustom::Configurations ZPeakSuppressionCustom::parseConfig(const QDomElement &root)
{
    Configurations configurations;
    for (const QDomElement &element : descendants(root, QStringLiteral("DeviceConfig")))
        configurations.insert({deviceClass(element), sensorCode(element)}, parseDeviceConfig(element));
    return configurations;
}

ZPeakSuppressionCustom::DeviceConfig ZPeakSuppressionCustom::parseDeviceConfig(const QDomElement &deviceConfig)
{
    DeviceConfig config;
    for (const QDomElement &element : descendants(deviceConfig, QStringLiteral("Resolution")))
        config.insert(frequencyAttribute(element, QStringLiteral("frequency")), parseRbwConfig(element));
    return config;
}

ZPeakSuppressionCustom::Points ZPeakSuppressionCustom::parseRbwConfig(const QDomElement &resolution)
{
    Points points;
    for (const QDomElement &element : descendants(resolution, QStringLiteral("Suppress")))
        points.append(readPoint(element, QStringLiteral("frequency")));
    for (const QDomElement &element : descendants(resolution, QStringLiteral("SuppressSequence")))
        appendSequence(points, element);
    std::stable_sort(points.begin(), points.end());
    return points;
}
