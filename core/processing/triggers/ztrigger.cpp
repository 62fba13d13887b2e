#include "core/processing/triggers/ztrigger.h"

#include "core/processing/limits/zlimit.h"
#include "core/processing/ztrace.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSharedData>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

struct Threshold
{
    double level;
    int unit;
};

std::optional<Threshold> limitThreshold(const ZLimit &limit, const ZFrequency &frequency)
{
    // Outside its range a limit rates nothing, as the limit view and the report see it; its curve would give the value
    // of the nearer end.
    if (frequency < limit.begin() || frequency > limit.end())
        return std::nullopt;

    const Threshold threshold{limit.value(frequency), limit.measureUnit()};
    // Between the sections of a limit there is none. A field or power of 0 allows nothing, and is no limit that
    // anyone sets: the built-in curves are 0 below their first frequency.
    const emu_entry *unit = emu_find(threshold.unit);
    if (std::isnan(threshold.level) || (threshold.level == 0.0 && unit && unit->isLinear()))
        return std::nullopt;
    return threshold;
}

std::optional<Threshold> referenceThreshold(const ZSweep &reference, const ZFrequency &frequency)
{
    if (frequency < reference.first().frequency || frequency > reference.last().frequency)
        return std::nullopt;
    return Threshold{reference.valueForFrequency(frequency), reference.first().unit};
}

/// A level in a decibel unit that lies this far from the threshold converted into that unit is compared there. The
/// conversions between the units take a few rounded steps each way (a sum, a power of ten or a logarithm, products and
/// a square root), which are exact to about 1e-15 of the magnitudes involved: to under 1e-9 dB for the levels, gains
/// and thresholds below QuickMagnitude. Every conversion from a decibel unit rises with the level, so a level more
/// than this margin above the threshold in its unit converts to a value above the threshold, and one below it to a
/// value below. A level within the margin is converted and compared as it is.
constexpr double QuickMarginInDb = 1e-6;
constexpr double QuickMagnitude = 1e6;

bool isQuickMagnitude(double number)
{
    return std::abs(number) < QuickMagnitude;
}

/// \a threshold in the unit of \a value, where a level that lies more than QuickMarginInDb above or below it converts
/// to a value above or below the threshold. Not every pair of units converts back and forth along the same way, so the
/// converted threshold is only taken where the levels at half the margin beside it convert to either side of it. Then
/// the threshold lies within half the margin of it, and a level beyond the margin converts to a value that differs
/// from the threshold by at least half the margin, far more than the rounding.
std::optional<double> levelInUnitOf(const ZMeasurementValue &value, const Threshold &threshold)
{
    if (!(threshold.level == 0.0 || std::abs(threshold.level) >= std::numeric_limits<double>::min()))
        return std::nullopt;
    ZMeasurementValue point(threshold.level, quint8(threshold.unit), value.frequency, 0, value.antennaGain);
    const ZMeasurementValue converted = point.convertTo(value.unit);
    if (converted.unit != value.unit || !isQuickMagnitude(converted.value))
        return std::nullopt;

    const auto convertedBack = [&](double level) {
        point = value;
        point.value = level;
        return point.convertTo(threshold.unit);
    };
    const ZMeasurementValue below = convertedBack(converted.value - QuickMarginInDb / 2);
    const ZMeasurementValue above = convertedBack(converted.value + QuickMarginInDb / 2);
    if (below.unit != threshold.unit || !(below.value < threshold.level && threshold.level < above.value))
        return std::nullopt;
    return converted.value;
}

/// Whether \a value, converted into the unit of \a threshold, reaches it.
bool reaches(const ZMeasurementValue &value, const Threshold &threshold, bool lessThan)
{
    // The value is converted, not the threshold, because only the value knows its antenna gain.
    const ZMeasurementValue measured = value.convertTo(threshold.unit);
    const bool reached = lessThan ? measured.value <= threshold.level : measured.value >= threshold.level;
    return reached && measured.unit == threshold.unit;
}

void registerTriggerTypes()
{
    qRegisterMetaType<ZTrigger>();
    qRegisterMetaType<ZTriggerAction>();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerTriggerTypes)

class ZTriggerData : public QSharedData
{
public:
    std::optional<Threshold> thresholdAt(const ZFrequency &frequency) const;
    /// The same for the value at \a index of its sweep. A limit's threshold is kept for each place of the sweep, as
    /// the frequencies repeat from sweep to sweep and the limit's curve does not change.
    std::optional<Threshold> thresholdAt(const ZFrequency &frequency, int index);
    /// Whether \a value reaches \a threshold, as reaches() tells, or nothing where only converting it can tell.
    /// \a index is the value's place in its sweep.
    std::optional<bool> reachesQuickly(const ZMeasurementValue &value, const Threshold &threshold, int index);

    bool enabled = false;
    bool disableSweep = false;
    bool matchLessThan = false;
    bool matchFrequency = false;
    int unit = ZUnit::Dbm;
    int hitCount = 0;
    double value = 0.0;
    ZFrequency startFrequency;
    ZFrequency stopFrequency;
    bool usesLimit = false; ///< Stays true when the limit is deleted.
    QPointer<const ZLimit> limit;
    ZSweep reference{ZSweep::NoGroup, ZSweep::TraceBaseLevel};
    QString label;
    QList<ZTriggerAction> actions;
    QElapsedTimer lastHit;
    int restartTimeout = ZTrigger::SingleShot;
    int assignedTrace = ZTrace::Current;

    /// The threshold in the unit of the values at one place of the sweep, for their frequency, gain and unit, and for
    /// the threshold there. Without a usable level only converting the value tells.
    struct QuickThreshold
    {
        ZFrequency frequency;
        double gain = 0.0;
        quint8 unit = ZUnit::Dbm;
        Threshold threshold{0.0, ZUnit::Invalid};
        std::optional<double> level;
    };
    std::vector<QuickThreshold> quickThresholds;

    /// The threshold of the limit at one place of the sweep, for its frequency.
    struct LimitThreshold
    {
        ZFrequency frequency;
        const ZLimit *limit = nullptr;
        std::optional<Threshold> threshold;
    };
    std::vector<LimitThreshold> limitThresholds; ///< Emptied when another limit is set.
};

std::optional<Threshold> ZTriggerData::thresholdAt(const ZFrequency &frequency) const
{
    if (usesLimit)
        return limit ? limitThreshold(*limit, frequency) : std::nullopt;
    if (!reference.isEmpty())
        return referenceThreshold(reference, frequency);
    return Threshold{value, unit};
}

std::optional<Threshold> ZTriggerData::thresholdAt(const ZFrequency &frequency, int index)
{
    if (!usesLimit || !limit || index < 0)
        return thresholdAt(frequency);
    if (size_t(index) >= limitThresholds.size())
        limitThresholds.resize(size_t(index) + 1);
    LimitThreshold &kept = limitThresholds[size_t(index)];
    if (kept.limit != limit || kept.frequency != frequency)
        kept = {frequency, limit, limitThreshold(*limit, frequency)};
    return kept.threshold;
}

ZTrigger::ZTrigger()
    : d(new ZTriggerData)
{
}

ZTrigger::ZTrigger(const ZTrigger &other) = default;
ZTrigger &ZTrigger::operator=(const ZTrigger &other) = default;
ZTrigger::~ZTrigger() = default;

QString ZTrigger::label() const
{
    return d->label;
}

void ZTrigger::setLabel(const QString &label)
{
    d->label = label;
}

double ZTrigger::value() const
{
    return d->value;
}

void ZTrigger::setValue(double value)
{
    d->value = value;
}

const emu_entry *ZTrigger::measureUnit() const
{
    return emu_find(d->unit);
}

void ZTrigger::setMeasureUnit(const emu_entry *unit)
{
    d->unit = unit ? unit->id : ZUnit::Dbm;
}

const ZLimit *ZTrigger::limit() const
{
    return d->limit;
}

void ZTrigger::setLimit(const ZLimit *limit)
{
    d->limit = limit;
    d->usesLimit = limit != nullptr;
    // A new limit may lie where one that was deleted lay.
    d->limitThresholds.clear();
}

int ZTrigger::thresholdUnit() const
{
    if (d->usesLimit)
        return d->limit ? d->limit->measureUnit() : ZUnit::Invalid;
    return d->reference.isEmpty() ? d->unit : d->reference.first().unit;
}

bool ZTrigger::comparesLevelsIn(int unit) const
{
    const int threshold = thresholdUnit();
    if (d->usesLimit && threshold == ZUnit::Invalid)
        return true;
    return emconv_path(unit, threshold).exists();
}

ZSweep ZTrigger::reference() const
{
    return d->reference;
}

void ZTrigger::setReference(const ZSweep &reference)
{
    d->reference = reference;
}

bool ZTrigger::isMatchLessThan() const
{
    return d->matchLessThan;
}

void ZTrigger::setMatchLessThan(bool lessThan)
{
    d->matchLessThan = lessThan;
}

bool ZTrigger::isMatchFrequency() const
{
    return d->matchFrequency;
}

void ZTrigger::setMatchFrequency(bool match)
{
    d->matchFrequency = match;
}

ZFrequency ZTrigger::startFrequency() const
{
    return d->startFrequency;
}

void ZTrigger::setStartFrequency(const ZFrequency &frequency)
{
    d->startFrequency = frequency;
}

ZFrequency ZTrigger::stopFrequency() const
{
    return d->stopFrequency;
}

void ZTrigger::setStopFrequency(const ZFrequency &frequency)
{
    d->stopFrequency = frequency;
}

int ZTrigger::assignedTrace() const
{
    return d->assignedTrace;
}

void ZTrigger::assignTrace(int traceId)
{
    d->assignedTrace = traceId;
    reset(false);
}

bool ZTrigger::isDisableSweep() const
{
    return d->disableSweep;
}

void ZTrigger::setDisableSweep(bool disable)
{
    d->disableSweep = disable;
}

QList<ZTriggerAction> ZTrigger::actions() const
{
    return d->actions;
}

QList<ZTriggerAction> &ZTrigger::actions()
{
    return d->actions;
}

void ZTrigger::addAction(const ZTriggerAction &action)
{
    d->actions.append(action);
}

void ZTrigger::removeAction(const ZTriggerAction &action)
{
    d->actions.removeAll(action);
}

bool ZTrigger::isEnabled() const
{
    // Asked for every value: most triggers have no restart timeout.
    return d->enabled && (d->restartTimeout <= 0 || restartTimeoutRemaining() == 0);
}

bool ZTrigger::enabledFlag() const
{
    return d->enabled;
}

void ZTrigger::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

void ZTrigger::reset(bool enable)
{
    d->enabled = enable;
    d->hitCount = 0;
    d->lastHit.start();
}

int ZTrigger::restartTimeout() const
{
    return d->restartTimeout;
}

void ZTrigger::setRestartTimeout(int milliseconds)
{
    d->restartTimeout = milliseconds;
}

int ZTrigger::restartTimeoutRemaining() const
{
    if (d->restartTimeout <= 0 || !d->lastHit.isValid())
        return 0;
    return int(std::max<qint64>(d->restartTimeout - d->lastHit.elapsed(), 0));
}

bool ZTrigger::isSingleShot() const
{
    return d->restartTimeout < 0;
}

int ZTrigger::hitCount() const
{
    return d->hitCount;
}

bool ZTrigger::matchValue(const ZMeasurementValue &value) const
{
    return matchValue(value, -1);
}

bool ZTrigger::matchValue(const ZMeasurementValue &value, int index) const
{
    // A level that is NaN or infinite, as a damaged recording can hold, reaches no threshold.
    if (!std::isfinite(value.value))
        return false;
    if (d->matchFrequency && (value.frequency < d->startFrequency || value.frequency > d->stopFrequency))
        return false;
    const std::optional<Threshold> threshold = d->thresholdAt(value.frequency, index);
    if (!threshold)
        return false;

    const std::optional<bool> quickly = d->reachesQuickly(value, *threshold, index);
    if (!(quickly ? *quickly : reaches(value, *threshold, d->matchLessThan)))
        return false;

    ++d->hitCount;
    d->lastHit.start();
    return true;
}

std::optional<bool> ZTriggerData::reachesQuickly(const ZMeasurementValue &value, const Threshold &threshold, int index)
{
    if (index < 0 || !isQuickMagnitude(value.value))
        return std::nullopt;

    if (size_t(index) >= quickThresholds.size())
        quickThresholds.resize(size_t(index) + 1);
    QuickThreshold &quick = quickThresholds[size_t(index)];
    if (quick.frequency != value.frequency || !(quick.gain == value.antennaGain) || quick.unit != value.unit
        || !(quick.threshold.level == threshold.level) || quick.threshold.unit != threshold.unit) {
        quick = {value.frequency, value.antennaGain, value.unit, threshold, std::nullopt};
        // What else decides whether the threshold converts is the unit and the gain, which the level is kept for.
        const emu_entry *unit = emu_find(value.unit);
        if (unit && !unit->isLinear() && value.unit != threshold.unit && !value.isProbeValue()
            && isQuickMagnitude(value.antennaGain))
            quick.level = levelInUnitOf(value, threshold);
    }
    if (!quick.level)
        return std::nullopt;
    if (value.value > *quick.level + QuickMarginInDb)
        return !matchLessThan;
    if (value.value < *quick.level - QuickMarginInDb)
        return matchLessThan;
    return std::nullopt;
}
