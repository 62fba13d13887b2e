#include "graphics/scene/traces/zspectrumlimittrace.h"

#include "core/processing/limits/zlimit.h"
#include "graphics/scene/zlimitwatcher_p.h"

#include <cmath>
#include <set>

namespace {

constexpr double StepGrowth = 1.5;

std::set<ZFrequency> sampleFrequencies(const ZLimit &limit)
{
    std::set<ZFrequency> frequencies;
    const ZFrequency hertz(1, ZFrequency::Hz);
    const QList<ZFrequency> checkPoints = limit.checkPointFrequencies();
    for (const ZFrequency &frequency : checkPoints) {
        // A check point that is listed twice marks a step of the curve.
        if (!frequencies.insert(frequency).second)
            frequencies.insert(frequency + hertz);
        // So does one beside a gap, where the curve has no value; the line must not bridge it.
        for (const ZFrequency &beside : {frequency - hertz, frequency + hertz}) {
            if (std::isnan(limit.value(beside)))
                frequencies.insert(beside);
        }
    }

    // A limit spans many decades, so the step grows until it has the magnitude of the end.
    const ZFrequency end = limit.end();
    ZFrequency step(1, limit.begin().autoUnit());
    for (ZFrequency frequency = limit.begin(); frequency < end; frequency += step) {
        frequencies.insert(frequency);
        if (step.autoUnit() != end.autoUnit())
            step *= StepGrowth;
    }
    return frequencies;
}

} // namespace

ZSpectrumLimitTrace::ZSpectrumLimitTrace(const ZLimit *limit, QObject *parent)
    : ZSpectrumTrace(parent)
    , m_watcher(std::make_unique<ZLimitWatcher>())
{
    showLimit(nullptr);
    setLimit(limit);
}

ZSpectrumLimitTrace::~ZSpectrumLimitTrace() = default;

const ZLimit *ZSpectrumLimitTrace::limit() const
{
    return m_limit;
}

void ZSpectrumLimitTrace::setLimit(const ZLimit *limit)
{
    if (limit != m_limit)
        showLimit(limit);
    m_watcher->watch(limit, [this](const ZLimit *successor) { replaceLimit(successor); });
}

bool ZSpectrumLimitTrace::isStatic() const
{
    return true;
}

const ZSweep &ZSpectrumLimitTrace::sweepData() const
{
    return ownSweep();
}

bool ZSpectrumLimitTrace::leavesGaps() const
{
    return true;
}

void ZSpectrumLimitTrace::sampleLimit(const ZLimit *limit)
{
    ZSweep curve(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    if (limit) {
        const auto unit = quint8(limit->measureUnit());
        for (const ZFrequency &frequency : sampleFrequencies(*limit))
            curve.append(ZMeasurementValue(limit->value(frequency), unit, frequency, quint32(curve.size())));
    }
    m_limit = limit;
    setOwnSweep(curve);
}

void ZSpectrumLimitTrace::showLimit(const ZLimit *limit)
{
    sampleLimit(limit);
    if (!limit) {
        setLabel({});
        setText(tr("Limit: ---"));
        return;
    }

    setLabel(limit->name());
    setText(tr("Limit %1").arg(limit->name()));
    const QColor color(limit->color());
    setLinePen(QPen(color.isValid() ? color : QColor(Qt::cyan)));
}

/// For the changes that no caller has made, and that a view therefore has to be told of.
void ZSpectrumLimitTrace::replaceLimit(const ZLimit *limit)
{
    const QString oldName = text();
    showLimit(limit);
    if (text() != oldName)
        emit renamed(text());
    emit resetTriggered();
}

#include "moc_zspectrumlimittrace.cpp"
