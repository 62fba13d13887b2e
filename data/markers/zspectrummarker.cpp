/*
 * Holds the state of one marker and builds its texts from it anew on every call. The setters only
 * store, so a text shows whatever value, reference and unit are current when it is asked for.
 * label() joins the parts from labelItems(), which takes the level from deltaAsString() when there
 * is a reference marker and from valueAsString() otherwise. Those two return number and unit with
 * one blank between them, and labelItems() relies on that to take them apart.
 */
#include "data/markers/zspectrummarker.h"

#include "core/processing/ztrace.h"

#include <QLocale>

#include <cmath>

class ZSpectrumMarkerPrivate
{
public:
    ZSpectrumMarker::Type type = ZSpectrumMarker::Max;
    ZMeasurementValue value;
    int trace = ZTrace::Current;
    // Followed for every delta text, so it has to be reset before the marker it points to is
    // deleted.
    ZSpectrumMarker *referenceMarker = nullptr;
    int index = -1;
    ZFrequency targetFrequency;
    ZSpectrumMarker::DisplayOptions displayOptions =
        ZSpectrumMarker::ShowSymbol | ZSpectrumMarker::ShowTextSymbol | ZSpectrumMarker::ShowValue;
    bool enabled = true;
    QString ratioUnit;
};

namespace {

// Indexed by the number of the type, so the order must match the Type enum: "Max" stands at 2 and
// "Cal" at 7.
constexpr const char *TypeNames[] = {"pMax", "pMin", "Max", "Min", "fMax", "fMin", "Std", "Cal"};
constexpr int ValueDecimals = 2;
constexpr int FrequencyDecimals = 3;

QString noValueText()
{
    return QStringLiteral("-");
}

// A marker can have a reading whose level is NaN or infinite. That counts as no level here, though
// its frequency is still shown.
bool hasLevel(const ZMeasurementValue &value)
{
    return !value.isUnset() && std::isfinite(value.value);
}

/// A negative number brings its own sign, and zero has none.
QString withPlusSign(const QString &number, bool positive)
{
    return positive ? QLatin1Char('+') + number : number;
}

QString levelText(const ZMeasurementValue &value, const emu_entry *unit, const emsi_unit *scale, bool withUnit)
{
    const ZMeasurementValue shown = unit ? value.convertTo(unit) : value;
    // The unit is looked up from the converted value, not from the argument, so it is also found
    // when the argument is null.
    const ZScaledValue scaled = emsi_apply_scale(shown.value, emu_find(shown.unit), scale);
    const QString number = QLocale().toString(scaled.value, 'f', ValueDecimals);
    return withUnit ? number + QLatin1Char(' ') + scaled.unitText : number;
}

/// Where the marker sits, or where it is going to read when it has no value.
ZFrequency position(const ZSpectrumMarker &marker)
{
    // Lets a frequency marker that has not been read yet serve as the reference for a frequency
    // difference.
    if (marker.value().isUnset() && marker.targetFrequency() > ZFrequency())
        return marker.targetFrequency();
    return marker.value().frequency;
}

QString frequencyText(const ZSpectrumMarker &marker, ZFrequency::Unit unit)
{
    // Gives the bare number; labelItems() adds the suffix of the same unit as an item of its own.
    const auto format = [unit](const ZFrequency &frequency) {
        return frequency.formatString(QStringLiteral("%L1"), unit, 0, 'f', FrequencyDecimals);
    };

    const ZFrequency own = position(marker);
    if (!marker.referenceMarker())
        return format(own);

    const ZFrequency reference = position(*marker.referenceMarker());
    // A difference to an unknown frequency would look like a real offset, so the text stays empty
    // and label() leaves it out.
    if (own.isNull() || reference.isNull())
        return {};
    // With 2450 MHz against a reference at 2400 MHz, shown in MHz, this gives "+50.000", with the
    // decimal sign of the locale.
    return withPlusSign(format(own - reference), own > reference);
}

} // namespace

ZSpectrumMarker::ZSpectrumMarker(Type type)
    : d(std::make_unique<ZSpectrumMarkerPrivate>())
{
    d->type = type;
}

ZSpectrumMarker::~ZSpectrumMarker() = default;

ZSpectrumMarker::Type ZSpectrumMarker::type() const
{
    return d->type;
}

void ZSpectrumMarker::setType(Type type)
{
    d->type = type;
}

ZSpectrumMarker::Scope ZSpectrumMarker::scope() const
{
    // Relies on the types from fMax to Cal having adjacent numbers, 4 to 7. A new type has to be
    // checked against this range.
    return d->type >= fMax && d->type <= Cal ? FrequencyScope : TraceScope;
}

bool ZSpectrumMarker::isPersistent() const
{
    return isObsoleteType(d->type);
}

const ZMeasurementValue &ZSpectrumMarker::value() const
{
    return d->value;
}

void ZSpectrumMarker::setValue(const ZMeasurementValue &value)
{
    d->value = value;
}

int ZSpectrumMarker::trace() const
{
    return d->trace;
}

void ZSpectrumMarker::setTrace(int trace)
{
    d->trace = trace;
}

int ZSpectrumMarker::index() const
{
    return d->index;
}

void ZSpectrumMarker::setIndex(int index)
{
    d->index = index;
}

ZSpectrumMarker *ZSpectrumMarker::referenceMarker() const
{
    return d->referenceMarker;
}

void ZSpectrumMarker::setReferenceMarker(ZSpectrumMarker *marker)
{
    d->referenceMarker = marker;
}

ZFrequency ZSpectrumMarker::targetFrequency() const
{
    return d->targetFrequency;
}

void ZSpectrumMarker::setTargetFrequency(const ZFrequency &frequency)
{
    d->targetFrequency = frequency;
}

ZSpectrumMarker::DisplayOptions ZSpectrumMarker::displayOptions() const
{
    return d->displayOptions;
}

void ZSpectrumMarker::setDisplayOptions(DisplayOptions options)
{
    d->displayOptions = options;
}

bool ZSpectrumMarker::isEnabled() const
{
    return d->enabled;
}

void ZSpectrumMarker::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

QString ZSpectrumMarker::ratioUnit() const
{
    return d->ratioUnit;
}

void ZSpectrumMarker::setRatioUnit(const QString &name)
{
    d->ratioUnit = name;
}

QString ZSpectrumMarker::name() const
{
    // The check keeps an invalid type from reading outside the array; the name part is then empty.
    // The number is shown from 1, so index 0 of type Max gives "Max 1", and a marker outside a
    // list, at index -1, gives "Max 0".
    const QLatin1String typeName(isValidType(d->type) ? TypeNames[d->type] : "");
    return QStringLiteral("%1 %2").arg(typeName).arg(d->index + 1);
}

QString ZSpectrumMarker::label(bool withFrequency, const emu_entry *unit, const emsi_unit *scale) const
{
    const QStringList items = labelItems(unit, scale);
    QString text = QStringLiteral("%1: %2").arg(items.value(NameItem), items.value(ValueItem));
    // For an unset value there are only two items, so the loop does not run and the text is like
    // "Max 1: -". Without the frequency, items 3 to 5 are skipped, while the level's unit and the
    // reference remain.
    for (int item = ValueUnitItem; item < items.size(); ++item) {
        const bool isFrequency = item >= AtSignItem && item <= FrequencyUnitItem;
        if (!items.at(item).isEmpty() && (withFrequency || !isFrequency))
            text += QLatin1Char(' ') + items.at(item);
    }
    return text;
}

QStringList ZSpectrumMarker::labelItems(const emu_entry *unit, const emsi_unit *scale) const
{
    if (d->value.isUnset())
        return {name(), noValueText()};

    const ZSpectrumMarker *reference = d->referenceMarker;
    // "-30.00 dBm" splits into number and unit. A lone "-" has no second part, and value(1) below
    // then gives an empty text.
    const QStringList level =
        (reference ? deltaAsString(unit, scale) : valueAsString(unit, scale)).split(QLatin1Char(' '));
    // Chosen from the marker's own frequency, even when a difference is shown, so that the number
    // and the suffix use the same unit.
    const ZFrequency::Unit frequencyUnit = d->value.frequency.autoUnit();
    return {
        name(),
        level.value(0),
        level.value(1),
        QStringLiteral("@"),
        frequencyText(*this, frequencyUnit),
        QLatin1String(ZFrequency::suffixForUnit(frequencyUnit)),
        reference ? QStringLiteral("(Δ %1)").arg(reference->name()) : QString(),
    };
}

QString ZSpectrumMarker::valueAsString(const emu_entry *unit, const emsi_unit *scale, bool withUnit) const
{
    return valueAsString(d->value, unit, scale, withUnit);
}

// Any value passed in is shown in this marker's ratio unit if one is set; unit and scale then have
// no effect.
QString ZSpectrumMarker::valueAsString(const ZMeasurementValue &value, const emu_entry *unit, const emsi_unit *scale,
                                       bool withUnit) const
{
    if (!hasLevel(value))
        return noValueText();
    if (d->ratioUnit.isEmpty())
        return levelText(value, unit, scale, withUnit);
    const QString number = QLocale().toString(value.value, 'f', ValueDecimals);
    return withUnit ? number + QLatin1Char(' ') + d->ratioUnit : number;
}

QString ZSpectrumMarker::deltaAsString(const emu_entry *unit, const emsi_unit *scale, bool withUnit) const
{
    // Both levels are checked before the arithmetic, so a NaN from either marker shows as "-".
    if (!d->referenceMarker || !hasLevel(d->value) || !hasLevel(d->referenceMarker->value()))
        return noValueText();

    const ZMeasurementValue own = d->value.convertTo(unit);
    const ZMeasurementValue reference = d->referenceMarker->value().convertTo(unit);
    const emu_entry *shown = unit ? unit : emu_find(own.unit);
    // Linear levels are subtracted and keep their unit: 1.50 µW against 0.60 µW gives "+0.90 µW".
    // For decibel units the difference is a ratio: -33 dBm against -30 dBm gives "-3.00 dB". A
    // unit that is not found is treated as linear.
    if (!shown || shown->isLinear()) {
        const ZMeasurementValue difference = own - reference;
        // The sign comes from the unrounded difference, so 0.001 is shown as "+0.00".
        return withPlusSign(levelText(difference, unit, scale, withUnit), difference.value > 0.0);
    }

    // Each level as the unit shows it: the field of a marker behind another antenna gain, or at another frequency,
    // is not the one its input level would give at the reference's.
    const double ratio = own.unit == reference.unit ? own.value - reference.value : qQNaN();
    // Also catches levels left in different units, for which the ratio was set to NaN.
    if (!std::isfinite(ratio))
        return noValueText();
    const QString number = QLocale().toString(ratio, 'f', ValueDecimals);
    return withPlusSign(withUnit ? number + QLatin1Char(' ') + QLatin1String(ZUnit::RatioUnitName) : number,
                        ratio > 0.0);
}
