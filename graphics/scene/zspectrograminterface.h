#pragma once

#include "core/types/zunits.h"
#include "graphics/zgraphicsglobal.h"

/// The level settings of anything that shows levels: scenes and graph items.
///
/// The level axis runs from reference() up to reference() + dynamic(). Both are in measureUnit(), divided by the
/// factor of unitScaling() when there is one. noise() is in measureUnit() without the scaling.
class ZGRAPHICS_EXPORT ZSpectrogramInterface
{
public:
    static constexpr double DefaultReference = -170.0;
    static constexpr double DefaultDynamic = 170.0;
    static constexpr double DefaultNoise = -170.0;

    /// The lower end of the level axis.
    virtual double reference() const = 0;
    /// The height of the level axis.
    virtual double dynamic() const = 0;
    /// Levels below this one count as no signal.
    virtual double noise() const = 0;
    virtual bool isAutoAdjustLevel() const = 0;
    /// The display unit; may be null.
    virtual const emu_entry *measureUnit() const = 0;
    /// The SI prefix of a linear display unit; null for none.
    virtual const emsi_unit *unitScaling() const = 0;
    virtual bool isFrequencyScalingLogarithmic() const = 0;

    virtual void setAutoAdjustLevel(bool enabled) = 0;
    /// Fits the level axis to the data. Without \a force it moves only when the data have left a tolerance band.
    virtual void adjustLevel(bool force) = 0;
    virtual void setReference(double reference) = 0;
    virtual void setDynamic(double dynamic) = 0;
    virtual void setNoise(double noise) = 0;
    virtual void setMeasureUnit(const emu_entry *unit) = 0;
    virtual void setUnitScaling(const emsi_unit *scaling) = 0;
    virtual void setFrequencyScalingLogarithmic(bool enabled) = 0;

protected:
    ~ZSpectrogramInterface() = default;
};
