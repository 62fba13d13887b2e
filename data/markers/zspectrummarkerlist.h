#pragma once

#include "core/types/zsweep.h"
#include "data/markers/zspectrummarker.h"

#include <QList>
#include <QStringList>

#include <memory>

class QSettings;
class ZSpectrumMarkerListPrivate;

/// Owns the markers of one spectrum view, numbers them, and gives them their values from each sweep.
///
/// The markers are listed by family (Max, Min, Std, Cal), then by trace, then by age. Adding, removing or changing one
/// can therefore shift the positions and the numbers of the others. Traces are ZTrace::Ids.
class ZDATA_EXPORT ZSpectrumMarkerList
{
public:
    /// The setup that holds the markers of the last session. Loading it leaves setupName() as it is.
    static constexpr const char *UnnamedSetup = "-";

    ZSpectrumMarkerList();
    ~ZSpectrumMarkerList();

    /// Creates a marker. Null for an unknown trace, and for an obsolete or unknown type. Only Std and Cal markers use
    /// the \a frequency.
    ZSpectrumMarker *addMarker(ZSpectrumMarker::Type type, int trace, const ZFrequency &frequency = {});
    /// Deletes \a marker and resets the references to it. Returns 0, or -1 when it is not in this list.
    int removeMarker(ZSpectrumMarker *marker);
    /// Does nothing for an unknown type, or a marker that is not in this list.
    void changeMarkerType(ZSpectrumMarker *marker, ZSpectrumMarker::Type type);
    /// A marker that is moved to an unknown trace stays in the list, but is no longer updated.
    void changeMarkerTrace(ZSpectrumMarker *marker, int trace);
    /// Deletes all markers and empties the setup name. The sweeps that were last given stay.
    void clear();

    bool isEmpty() const;
    int listcount() const;
    /// Null when there is no such position.
    ZSpectrumMarker *at(int position) const;
    QList<ZSpectrumMarker *> all() const;
    /// The position, or -1. This and containsMarker() may be asked about a marker that has been deleted.
    int indexOf(const ZSpectrumMarker *marker) const;
    bool containsMarker(const ZSpectrumMarker *marker) const;
    bool hasTrace(int trace) const;
    /// The markers of one trace by type and number, or null when it has none. Valid until the list changes.
    const QList<ZSpectrumMarker *> *trace(int trace) const;

    /// Gives the markers of \a trace their values from a sweep from \a start to \a stop. Peaks are compared in the unit
    /// with the id \a unit and keep \a spacing from each other. A marker that finds nothing gets an unset value.
    ///
    /// Returns how many values were written, or -1 when the trace has no markers. Even then the sweep is kept for
    /// findPeakFrequency() and findCenterFrequency().
    int updateMarkerValues(const ZSweep::Points &values, int trace, const ZFrequency &start, const ZFrequency &stop,
                           int unit, const ZFrequency &spacing);

    /// The highest peak (without \a maximum: the deepest dip) in the trace's last sweep that lies above \a frequency
    /// (Qt::LeftToRight), below it (Qt::RightToLeft) or anywhere else (Qt::LayoutDirectionAuto). 0 Hz without one.
    ZFrequency findPeakFrequency(int trace, const ZFrequency &frequency, Qt::LayoutDirection direction,
                                 bool maximum) const;
    /// The middle of the last sweep of any trace.
    ZFrequency findCenterFrequency() const;

    /// The total of the trace's enabled Max markers in the linear \a unit: powers and power densities add plainly, all
    /// else as the root of the sum of squares. Unset when no marker contributes, or \a unit is null.
    ZMeasurementValue getMarkerSum(int trace, const emu_entry *unit) const;

    /// Replaces the group \a name in \a settings by the markers, without their values. The store is not synced.
    void storeSetup(QSettings *settings, const QString &name);
    /// Adds the markers stored under \a name to those in the list. Entries that addMarker() refuses are skipped. A
    /// setup of more than MaxSetupEntries entries is refused whole: the list stays as it is, and the result is false.
    ///
    /// A value that is no number reads as 0 and one of "Enabled" that is neither true nor false as QVariant reads it;
    /// \a slips, where given, receives what of the setup is so read other than written, each entry by its key in the
    /// store ("Marker\2\TargetFrequency"), as it does the entries left out, the keys whose names are slips of those
    /// read, and the references that lead to no marker. A file edited by hand would otherwise give a marker at 0 Hz, or
    /// one that shows the difference to the first marker, without a word.
    bool loadSetup(QSettings *settings, const QString &name, QStringList *slips = nullptr);
    /// Every entry that the stored size of a setup promises makes a marker, even one without keys, so a damaged size
    /// needs a bound.
    static constexpr int MaxSetupEntries = 1000;
    /// The setup that was last stored or loaded.
    QString setupName() const;

private:
    Q_DISABLE_COPY_MOVE(ZSpectrumMarkerList)

    const std::unique_ptr<ZSpectrumMarkerListPrivate> d;
};
