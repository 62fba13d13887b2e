#pragma once

#include "core/types/zfrequency.h"
#include "graphics/scene/axes/zgenericrasteraxis.h"

class ZSweepProcessor;

/// An axis of frequencies in one unit, which is its caption. The ticks at its ends show the decimals of the axis, or up
/// to three where their values need more. Its logarithmic scale is that of ZFrequencyMapping, with decades down to 1 Hz
/// in any unit.
class ZGRAPHICS_EXPORT ZFrequencyRasterAxis : public ZGenericRasterAxis
{
    Q_OBJECT

public:
    /// The unit is hertz at first.
    explicit ZFrequencyRasterAxis(Qt::Alignment alignment, QObject *parent = nullptr);

    /// The unit of the boundaries and of the values of the ticks.
    ZFrequency::Unit frequencyUnit() const { return m_frequencyUnit; }
    ZFrequency frequencyAtPosition(double position) const;
    double frequencyPosition(const ZFrequency &frequency) const;

    /// Takes the present range of \a processor and, unless the caption is empty, a unit and a caption that suit it.
    /// Nothing happens without a processor or a device.
    void setupFromProcessor(ZSweepProcessor *processor);
    /// Whether the device last seen measured broadband, that is at no frequency. Both boundaries are 0 then.
    bool isBroadband() const { return m_broadband; }

    void setDisplayPrecision(int decimals) override;

public slots:
    /// Sets the caption too. The boundaries keep their numbers.
    void setFrequencyUnit(ZFrequency::Unit unit);

protected:
    void updateItems() override;
    double logarithmOf(double value) const override;
    double logarithmicStart() const override;

private:
    double logarithmicFloor() const;
    void fitTickDecimals();

    ZFrequency::Unit m_frequencyUnit = ZFrequency::Hz;
    bool m_broadband = false;
};
