#pragma once

#include "core/device/zmarviloxtypes.h"
#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

/// The unit that a frequency field shows beside its number, and in which it reads a number typed without a unit.
///
/// It is the analyser family's, megahertz for the high-frequency families and kilohertz for NF, until the user picks
/// another one; that pick stays, also when the family changes.
class ZGUI_EXPORT ZFrequencyUnit
{
public:
    static ZFrequency::Unit defaultFor(MarviloxDeviceType family);

    explicit ZFrequencyUnit(MarviloxDeviceType family = MarviloxDeviceType::HF);

    ZFrequency::Unit unit() const { return m_unit; }
    bool isPicked() const { return m_picked; }

    /// Follows \a family unless the user has picked a unit.
    void setFamily(MarviloxDeviceType family);
    /// AutoUnit is ignored.
    void pick(ZFrequency::Unit unit);

    /// A text as people type it: "2437" is in unit(), "2.4 GHz" and "100 k" name their own.
    ZFrequency parse(const QString &text) const;
    /// The frequency in unit(), with its suffix and the decimals it needs: "2437 MHz", "0.2 MHz".
    QString text(const ZFrequency &frequency) const;
    /// A column title that names the unit: "Frequency (MHz)".
    QString title(const QString &name) const;

private:
    ZFrequency::Unit m_unit;
    bool m_picked = false;
};
