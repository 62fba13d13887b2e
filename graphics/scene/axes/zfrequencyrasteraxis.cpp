#include "graphics/scene/axes/zfrequencyrasteraxis.h"

#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "graphics/scene/axes/zquietrelabel_p.h"
#include "graphics/scene/zfrequencymapping.h"

#include <algorithm>
#include <cmath>

namespace {

/// The device's own unit, unless the centre would be a very small or a very large number in it.
ZFrequency::Unit unitFor(const ZFrequency &centre, ZFrequency::Unit deviceUnit)
{
    constexpr int SmallestNumber = 3;
    constexpr int TooLargeNumber = 10000;

    const bool unknown = centre < ZFrequency();
    const bool fits =
        centre >= ZFrequency(SmallestNumber, deviceUnit) && centre < ZFrequency(TooLargeNumber, deviceUnit);
    return unknown || fits ? deviceUnit : centre.autoUnit();
}

/// How many decimals a tick of a logarithmic layout needs. It has two significant digits at most.
int decadeTickDecimals(double value)
{
    const int exponent = int(std::floor(std::log10(value)));
    const bool oneDigit = qRound(value / std::pow(10.0, exponent - 1)) % 10 == 0;
    return std::max(0, oneDigit ? -exponent : 1 - exponent);
}

} // namespace

ZFrequencyRasterAxis::ZFrequencyRasterAxis(Qt::Alignment alignment, QObject *parent)
    : ZGenericRasterAxis(alignment, parent)
{
    setFrequencyUnit(ZFrequency::Hz);
}

void ZFrequencyRasterAxis::setFrequencyUnit(ZFrequency::Unit unit)
{
    m_frequencyUnit = unit;
    setLabel(QString::fromLatin1(ZFrequency::suffixForUnit(unit)));
}

ZFrequency ZFrequencyRasterAxis::frequencyAtPosition(double position) const
{
    return {valueAtPosition(position), m_frequencyUnit};
}

double ZFrequencyRasterAxis::frequencyPosition(const ZFrequency &frequency) const
{
    return valuePosition(frequency.floatValue(m_frequencyUnit));
}

void ZFrequencyRasterAxis::setupFromProcessor(ZSweepProcessor *processor)
{
    const ZMarviloxDevice *device = processor ? processor->device() : nullptr;
    if (!device)
        return;

    const ZMarviloxVariablesCache *cache = device->cache();
    // While the range is asked for again, as after a change on the analyser, its start and stop are not known: the axis
    // keeps the range that it shows until the answers come, where it would name it a measurement over time.
    const ZFrequency start = cache->frequency(SV::StartFrequency);
    const ZFrequency stop = cache->frequency(SV::StopFrequency);
    if (start < ZFrequency() || stop < ZFrequency())
        return;
    m_broadband = !device->isDeviceType(MarviloxDeviceType::NF) && cache->value(SV::ReceiverConfiguration) > 0;

    if (!label().isEmpty()) {
        setFrequencyUnit(unitFor(cache->frequency(SV::CenterFrequency), device->frequencyUnit()));
        if (processor->isTimeDomainMode())
            setLabel(m_broadband ? tr("Time Domain Mode (Broadband)") : tr("Time Domain Mode (Zero-Span)"));
    }

    if (m_broadband) {
        setBoundaries(0.0, 0.0);
    } else {
        setBoundaries(start.floatValue(m_frequencyUnit), stop.floatValue(m_frequencyUnit));
    }
}

void ZFrequencyRasterAxis::setDisplayPrecision(int decimals)
{
    relabelQuietly(this, [&] {
        ZGenericRasterAxis::setDisplayPrecision(decimals);
        fitTickDecimals();
    });
}

void ZFrequencyRasterAxis::updateItems()
{
    relabelQuietly(this, [&] {
        ZGenericRasterAxis::updateItems();
        fitTickDecimals();
    });
}

void ZFrequencyRasterAxis::fitTickDecimals()
{
    if (scalingMode() == LinearCenteredScaling)
        return;
    const QList<ZRasterItem *> ticks = items();
    for (ZRasterItem *tick : ticks) {
        // An end that lies on the steps of the scale reads as one of them; one between them shows where it lies.
        if (tick->value() == lowerBoundary() || tick->value() == upperBoundary())
            tick->setDisplayPrecision(std::max(displayPrecision(), neededDecimals(tick->value())));
        else if (scalingMode() == LogDecadeScaling)
            tick->setDisplayPrecision(std::max(displayPrecision(), decadeTickDecimals(tick->value())));
    }
}

double ZFrequencyRasterAxis::logarithmicFloor() const
{
    return ZFrequency(ZFrequencyMapping::LogarithmicFloorHz, ZFrequency::Hz).floatValue(m_frequencyUnit);
}

double ZFrequencyRasterAxis::logarithmOf(double value) const
{
    return std::log10(std::max(value, logarithmicFloor()));
}

double ZFrequencyRasterAxis::logarithmicStart() const
{
    return std::max(lowerBoundary(), logarithmicFloor());
}

#include "moc_zfrequencyrasteraxis.cpp"
