#pragma once

#include "core/types/zmeasurementvalue.h"
#include "graphics/scene/zspectrograminterface.h"

/// The level window of a graph at one moment. It refers to nothing that changes: take one before a loop over many
/// points, or hand it to a worker thread. Its *levels* are in the display unit, without the scaling.
class ZLevelSnapshot
{
public:
    explicit ZLevelSnapshot(const ZSpectrogramInterface &graph)
        : m_unit(graph.measureUnit())
        , m_scale(graph.unitScaling() && m_unit && m_unit->isLinear() ? double(graph.unitScaling()->scale) : 1.0)
        , m_reference(graph.reference())
        , m_dynamic(graph.dynamic())
        , m_noise(graph.noise())
    {
    }

    double levelOf(const ZMeasurementValue &point) const
    {
        return m_unit && point.unit == m_unit->id ? point.value : point.convertTo(m_unit).value;
    }

    /// How far \a level lies above the bottom of the window, which is \a height high. Not clamped.
    double heightOf(double level, double height) const { return (level / m_scale - m_reference) * height / m_dynamic; }

    bool isDecibel() const { return m_unit && !m_unit->isLinear(); }
    bool isBelowNoise(double level) const { return level < m_noise; }

private:
    const emu_entry *m_unit;
    double m_scale;
    double m_reference;
    double m_dynamic;
    double m_noise;
};
