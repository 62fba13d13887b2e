#pragma once

#include "core/processing/ztrace.h"
#include "core/types/zsweep.h"
#include "data/markers/zspectrummarker.h"
#include "report/ztrtobject.h"

class ZLimit;
class ZMarviloxVariablesCache;
class ZSpectrumMarkerList;

/// One "marker" of a marker page: it places a marker in the spectrum view, and writes that marker's row of the table.
class ZREPORT_EXPORT ZTrtMarker : public ZTrtObject
{
    Q_OBJECT

public:
    explicit ZTrtMarker(QObject *parent = nullptr);

    /// The spectrum marker is forgotten, and stays in its list.
    void reset() override;
    /// Always false.
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    /// \a element has to be empty.
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// Whether the marker has a row in the table. It is drawn in either case.
    bool isInList() const { return m_options.inList; }
    /// The limit that the value is rated against; empty for none.
    QString limitName() const { return m_options.limitName; }
    /// The name in the table.
    QString name() const;
    /// The processor trace that the marker reads.
    int traceId() const { return m_options.trace; }
    /// Whether the marker finds a peak or a dip of its trace, rather than reading a frequency of its own.
    bool searchesTrace() const
    {
        return m_options.type == ZSpectrumMarker::Max || m_options.type == ZSpectrumMarker::Min;
    }
    /// Whether the marker names a limit that the data registry does not hold. Its row then says so.
    bool namesUnknownLimit() const;

    /// Adds a marker to \a list, which owns it. The list is borrowed until the next call or reset().
    ZSpectrumMarker *createSpectrumMarker(ZSpectrumMarkerList *list);

    /// Appends the cells to \a row and returns it: ID (the number in the picture), name, type, trace, frequency and
    /// value. If the marker has a value and names a known limit, that limit, its value and the margin follow; a limit
    /// that is not known is named, with a cell that says so. Without a spectrum marker the row stays empty.
    ///
    /// \a unit and \a prefix, which may be null, hold unless the marker has its own.
    QDomElement generateContent(QDomElement &row, const emu_entry *unit, const emsi_unit *prefix) const;

    /// Why the marker, which has a row, has no value, as a sentence for the report's reader: a fixed marker outside
    /// the frequencies of \a trace, the trace it reads, or a trace without a level. Empty where it has a value.
    QString noValueNotice(const ZSweep::Points &trace) const;
    /// Why the marker's value reads as none in the table, whose unit is \a unit unless the marker has its own: its
    /// level is in a unit that does not convert into that one. Empty where it converts, or the marker has no value.
    QString unconvertedNotice(const emu_entry *unit) const;
    /// What of the marker's template could not be read, and what was taken in its place, as sentences for the
    /// report's reader: a type, a trace, a fixed marker's frequency, a unit, a scale or a list that names nothing.
    QStringList slipNotices() const;

    /// Describes a live \a marker in an empty \a element. With a \a cache, a fixed marker at the start, stop or centre
    /// of the device's range gets the token of that frequency, so that it keeps its place in other recordings.
    static void createTemplateFromMarker(const ZSpectrumMarker *marker, QDomElement &element,
                                         ZMarviloxVariablesCache *cache);

private:
    struct Options
    {
        ZSpectrumMarker::Type type = ZSpectrumMarker::Max;
        ZTrace::Id trace = ZTrace::Maximum;
        bool inList = true;
        QString limitName;
        QString label;
        ZFrequency frequency;
        const emu_entry *unit = nullptr;
        int scale = AutomaticScale;
    };

    /// The texts of the attributes that were not understood, each empty where it was.
    struct Slips
    {
        std::optional<QString> type; ///< An emptied one too, which marks a peak.
        QString frequency;
        std::optional<QString> trace;
        QString unit;
        bool unitNumber = false; ///< Whether the unit is a number that names no unit, rather than no number.
        QString scale;
        QString scaleWithoutPrefix;  ///< A scale that is a number, but that of no prefix.
        std::optional<QString> list; ///< Neither yes nor no, an empty one included.
        QStringList names; ///< The notices of attributes whose names are slips, and of a scale with a fraction.
    };

    void readSlips(const QDomElement &element);
    void appendLimitCells(const QDomElement &row, const ZLimit &limit) const;

    Options m_options;
    Slips m_slips;
    const ZSpectrumMarkerList *m_list = nullptr;
    const ZSpectrumMarker *m_spectrumMarker = nullptr;
};
