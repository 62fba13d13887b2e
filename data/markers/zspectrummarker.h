#pragma once

#include "core/types/zmeasurementvalue.h"
#include "data/zdataglobal.h"

#include <QStringList>

#include <memory>

class ZSpectrumMarkerPrivate;

/// One marker of a spectrum view: it follows a peak or a dip of a trace, or reads the trace at a fixed frequency.
///
/// A marker holds the value that it was last given and turns it into texts. For those, \a unit may be null to keep the
/// value's own unit, and \a scale may be null for no prefix. Only linear units take a prefix.
///
/// Change the type, trace and index of a marker in a ZSpectrumMarkerList only through that list.
class ZDATA_EXPORT ZSpectrumMarker
{
public:
    /// The numbers are stored in marker setups, so they never change.
    enum Type : int {
        pMax = 0, ///< Obsolete.
        pMin = 1, ///< Obsolete.
        Max = 2,  ///< The n-th Max marker of a trace follows its n-th highest peak.
        Min = 3,  ///< The n-th Min marker of a trace follows its n-th deepest dip.
        fMax = 4, ///< Obsolete.
        fMin = 5, ///< Obsolete.
        Std = 6,  ///< Reads its trace at the target frequency.
        Cal = 7,  ///< Like Std, at a calibration frequency.
    };

    /// What a marker is bound to.
    enum Scope : int { TraceScope = 0, FrequencyScope = 1 };

    /// What the spectrum view draws for a marker. The bits are stored in marker setups.
    enum DisplayOption : int {
        ShowSymbol = 0x1,          ///< The symbol at the marker's point.
        ShowLine = 0x2,            ///< A vertical line at its frequency.
        AlternateSymbol = 0x4,     ///< The symbol comes from the second set of pictures.
        ShowTextSymbol = 0x8,      ///< The symbol in front of its text.
        ShowValue = 0x10,          ///< The value, or the difference to the reference marker.
        ShowLabel = 0x20,          ///< label() in place of the value.
        LabelWithFrequency = 0x40, ///< With ShowLabel: the full label.
        ShowNumber = 0x80,         ///< Without ShowTextSymbol: its position in the list plus one, beside the symbol.
        ShowOnHiddenTrace = 0x100, ///< It is drawn even while its trace is switched off.
    };
    Q_DECLARE_FLAGS(DisplayOptions, DisplayOption)

    /// The positions in labelItems().
    enum LabelItem : int {
        NameItem,
        ValueItem, ///< The difference, when there is a reference marker.
        ValueUnitItem,
        AtSignItem,
        FrequencyItem, ///< The difference, when there is a reference marker.
        FrequencyUnitItem,
        ReferenceItem, ///< Such as "(Δ Max 1)"; empty without a reference marker.
        LabelItemCount
    };

    /// An enabled marker on trace 0 with an unset value, which shows its symbols and its value.
    explicit ZSpectrumMarker(Type type);
    virtual ~ZSpectrumMarker();

    static constexpr bool isValidType(int type) { return type >= pMax && type <= Cal; }
    static constexpr bool isObsoleteType(int type)
    {
        return type == pMax || type == pMin || type == fMax || type == fMin;
    }

    Type type() const;
    void setType(Type type);
    Scope scope() const;
    /// True for the obsolete types, which kept their extreme from sweep to sweep.
    bool isPersistent() const;

    /// ZMeasurementValue::isUnset() while the marker has no reading. At a frequency where its trace has no level, the
    /// level is NaN.
    const ZMeasurementValue &value() const;
    void setValue(const ZMeasurementValue &value);

    /// A ZTrace::Id.
    int trace() const;
    void setTrace(int trace);

    /// The number among the list's markers of this type, from 0; -1 outside a list.
    int index() const;
    void setIndex(int index);

    /// The marker that differences are shown against, or null. It is not owned; a list resets the pointers to a marker
    /// that it deletes.
    ZSpectrumMarker *referenceMarker() const;
    void setReferenceMarker(ZSpectrumMarker *marker);

    /// Where a Std or Cal marker reads its trace.
    ZFrequency targetFrequency() const;
    void setTargetFrequency(const ZFrequency &frequency);

    DisplayOptions displayOptions() const;
    void setDisplayOptions(DisplayOptions options);

    /// A disabled marker is neither shown nor counted in the marker sum, but it is still updated.
    bool isEnabled() const;
    void setEnabled(bool enabled);

    /// Such as "Max 1".
    virtual QString name() const;
    /// The label items in one line, such as "Max 1: -30.00 dBm @ 2400.000 MHz".
    virtual QString label(bool withFrequency, const emu_entry *unit, const emsi_unit *scale) const;
    /// One text for each LabelItem; only the name and "-" while the value is unset.
    virtual QStringList labelItems(const emu_entry *unit, const emsi_unit *scale) const;

    /// The name of the unit of a value that is a gain or a loss rather than a level, such as "dBi". Such a value is
    /// shown as it is, in that unit, whatever unit the texts are asked for. Empty, as at first, for a level.
    QString ratioUnit() const;
    void setRatioUnit(const QString &name);

    /// The value with two decimals, such as "-30.00 dBm"; "-" when it is unset or its level is NaN.
    QString valueAsString(const emu_entry *unit, const emsi_unit *scale, bool withUnit = true) const;
    QString valueAsString(const ZMeasurementValue &value, const emu_entry *unit, const emsi_unit *scale,
                          bool withUnit = true) const;
    /// The difference to the reference marker; "-" unless both markers have a value. Shown in a linear \a unit it is
    /// the difference of the two levels in that unit, with \a scale ("+0.90 µW"). Shown in a decibel unit it is their
    /// ratio in dB ("-3.00 dB"), taken in the unit in which this marker's value was measured, and so the same in every
    /// decibel unit; a ratio that has no number (of a level of 0 or below in a linear unit) is "-". A null \a unit
    /// logs a warning, and the levels are taken in this marker's unit.
    QString deltaAsString(const emu_entry *unit, const emsi_unit *scale, bool withUnit = true) const;

private:
    Q_DISABLE_COPY_MOVE(ZSpectrumMarker)

    const std::unique_ptr<ZSpectrumMarkerPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZSpectrumMarker::DisplayOptions)
Q_DECLARE_METATYPE(ZSpectrumMarker::Type)
Q_DECLARE_METATYPE(ZSpectrumMarker *)
