#pragma once

#include "core/processing/triggers/ztrigger.h"
#include "graphics/scene/traces/zspectrumlimittrace.h"

/// Shows the threshold of a trigger, with a label that counts its hits.
///
/// updateLines() calls updateState() itself, and leaves no segments while the processor's triggers are switched off.
class ZGRAPHICS_EXPORT ZSpectrumTriggerTrace : public ZSpectrumLimitTrace
{
    Q_OBJECT

public:
    explicit ZSpectrumTriggerTrace(const ZTrigger &trigger, QObject *parent = nullptr);

    ZTrigger trigger() const { return m_trigger; }

    bool canReset() const override;
    bool isStatic() const override;
    /// Red while the trigger is armed; otherwise yellow after a hit, and grey without one. The legend row stays grey.
    QPen linePen() const override;
    /// The trigger's reference sweep, else the curve of its limit, else a flat line at its value.
    const ZSweep &sweepData() const override;

public slots:
    /// Clears the trigger's hits. It stays switched on or off, as it was.
    void reset() override;
    /// Takes over the trigger's threshold, name and hits, without a signal.
    void updateState();

protected:
    void _updateLines(ZGraphicsRasterWidget *widget, int first, int last) override;

private:
    ZSweep currentThreshold() const;

    ZTrigger m_trigger;
    ZSweep m_threshold;
};
