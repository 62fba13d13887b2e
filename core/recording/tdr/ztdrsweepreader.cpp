/*
 * Turns one sweep element at a time into a ZSweep and records, by the sweep's index, what could
 * not be read of it. read() first updates the lists in force, then takes times, GPS data and user
 * data, and adds points only where the levels fit those lists and their unit is known. Lists,
 * clock, time stamp and index carry over from call to call, so a second pass needs rewind() first.
 * The recorded damage outlives rewind(), and damage() sums it up to a given index.
 */
#include "core/recording/tdr/ztdrsweepreader_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/recording/tdr/ztdrtree_p.h"
#include "core/types/zunits.h"
#include "core/util/znumbertext.h"

#include <QDomElement>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ZTdrFormat {

namespace {

using ZTdrTree::children;
using ZTdrTree::childText;

// Empty text is not "nan": the caller tells a missing number from a void one.
bool isNan(const QString &text)
{
    return text.trimmed().compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0;
}

/// \a text on one line, and cut where it is longer than a number is.
QString excerpt(const QString &text)
{
    constexpr int Longest = 32;
    // Line breaks and runs of blanks shrink to one blank before the length is taken, so
    // indentation does not use up the 32 characters.
    const QString line = text.simplified();
    return line.size() > Longest ? line.left(Longest) + QChar(0x2026) : line;
}

// Sets only the GPS flags of damage. For a sweep without the element it is called with a null one,
// which has no children and so sets no flag.
ZGeoData readGeoData(const QDomElement &element, SweepDamage &damage, QString &unreadNumber)
{
    ZGeoData record;
    QSet<QString> seen;
    for (const QDomElement &child : children(element)) {
        // The first child of a name must win here because firstChildElement() below finds that one
        // too. Otherwise the position would be judged by another text than the one in the record.
        if (!seen.contains(child.tagName())) {
            const QString text = child.text();
            readGeoElement(record, child.tagName(), text);
            // A number with a decimal comma reads as none, or as 0, and so does a garbled one.
            const bool withCommas = isWrittenWithCommas(text);
            damage.geoDataWithCommas = damage.geoDataWithCommas || withCommas;
            // Text with decimal commas is told by its own flag, so it does not count as garbled as
            // well. Only the first garbled number of the sweep is kept as an example.
            if (!withCommas && !damage.geoNumberUnread && isUnreadGeoNumber(child.tagName(), text)) {
                damage.geoNumberUnread = true;
                // Both places are filled in one call, so a "%1" inside the garbled text stays as
                // it is.
                unreadNumber = QStringLiteral("%1 \"%2\"").arg(child.tagName(), excerpt(text));
            }
        }
        seen.insert(child.tagName());
    }
    const auto textOf = [&element](const QString &tag) { return element.firstChildElement(tag).text(); };
    // The texts are judged, not the numbers in the record, where an unread number can look like a
    // real 0. Both coordinates are cleared together, so half a position never remains.
    if (!holdsPosition(textOf)) {
        record.latitude = 0.0;
        record.longitude = 0.0;
        // A void fix is written with "nan", and a sweep without a logger has none: neither is damage. A position of
        // one number alone, or one that no place has, is, and would leave its sweep off the map without a word.
        const QString latitude = textOf(QStringLiteral("Latitude"));
        const QString longitude = textOf(QStringLiteral("Longitude"));
        // Latitude "48.1" with no longitude is damage, as not both are empty and neither is "nan".
        // Latitude "nan" with longitude "11.5" is a void fix and is not.
        damage.positionUnread =
            !(latitude.trimmed().isEmpty() && longitude.trimmed().isEmpty()) && !isNan(latitude) && !isNan(longitude);
    }
    // A fix without an altitude, and one whose altitude is no number ("12,5"), is drawn on the ground, not at 0 m.
    record.hasElevation =
        ZNumberText::toFinite(element.firstChildElement(QStringLiteral("Elevation")).text()).has_value();
    if (!record.hasElevation)
        record.elevation = 0.0f;
    return record;
}

struct List
{
    QVector<double> items;
    int unreadableItems = 0;
    bool agreesWithCount = true; ///< Or has none.
    ListWriting writing = ListWriting::AsRead;
};

// Only gathers the findings, since the callers weigh them differently: levels with unreadable
// items can still become points, while one such item spoils a list of frequencies or gains.
List readList(const QDomElement &element, const char *what)
{
    List list;
    const QString text = element.text();
    list.items = readItems(text, &list.unreadableItems);
    list.writing = list.unreadableItems > 0 ? listWriting(text) : ListWriting::AsRead;
    if (element.hasAttribute(Attribute::Count)) {
        bool isNumber = false;
        const int count = element.attribute(Attribute::Count).toInt(&isNumber);
        // A count that is no number disagrees as well, so count="abc" spoils the list, whereas a
        // list without the attribute keeps the default and agrees.
        list.agreesWithCount = isNumber && count == list.items.size();
        if (!list.agreesWithCount)
            qCDebug(lcRecording, "%s count mismatch: %d != %d", what, list.items.size(), count);
    }
    return list;
}

} // namespace

// The damage and the first examples stay. As the index starts at 0 again, a sweep read a second
// time replaces its own entry instead of adding one.
void SweepReader::rewind()
{
    m_lists = {};
    m_frequenciesWriting = ListWriting::AsRead;
    m_gainsWriting = ListWriting::AsRead;
    m_clock.rewind();
    m_timestamp = 0;
    m_index = 0;
}

// Returns a sweep even where no points could be added, with its times and GPS data, so that every
// element keeps its index.
ZSweep SweepReader::read(const QDomElement &element)
{
    // Must come first: the levels of this sweep are paired with the lists it brings itself.
    readLists(element);

    ZSweep sweep(ZSweep::NoGroup, ZSweep::TraceBaseLevel);
    sweep.setStartTime(m_clock.read(childText(element, Tag::StartDate)));
    sweep.setStopTime(m_clock.read(childText(element, Tag::StopDate)));
    SweepDamage damage;
    QString unreadGeoNumber;
    sweep.setGeoData(readGeoData(element.firstChildElement(Tag::GeoData), damage, unreadGeoNumber));
    sweep.setUserData(childText(element, Tag::Userdata));

    // Holds for a sweep without a "Values" element, as nothing below changes it then.
    damage.kind = SweepDamage::LeftOut;
    damage.childTwice = firstChildTwice(element);
    noteMisnamedChildren(element, damage.misnamed);
    if (const QDomElement geoData = element.firstChildElement(Tag::GeoData); !geoData.isNull())
        noteMisnamedChildren(geoData, damage.misnamed);
    if (const QDomElement values = element.firstChildElement(Tag::Values); !values.isNull()) {
        const List levels = readList(values, "value");
        // A wrong count decides alone. Only levels that agree with their count are measured
        // against the lists in force.
        damage.kind = levels.agreesWithCount ? m_lists.fit(levels.items.size()) : SweepDamage::LeftOut;
        // Without a unit the levels are in dBm. One that is not known would be shown and rated as none.
        bool isNumber = true;
        const int unit = values.hasAttribute(Attribute::Unit) ? values.attribute(Attribute::Unit).toInt(&isNumber) : 0;
        // The unit is looked at only where points would be added, so a sweep refused before keeps
        // its first reason and is counted under one kind.
        if ((damage.kind == SweepDamage::Whole || damage.kind == SweepDamage::Short) && (!isNumber || !emu_find(unit)))
            damage.kind = SweepDamage::UnknownUnit;
        if (damage.kind == SweepDamage::Whole || damage.kind == SweepDamage::Short) {
            damage.unreadableItems = levels.unreadableItems;
            damage.gainsMissing = m_lists.gainsMissing();
            // The time line goes on from where the last point left it. A sweep without points does
            // not move it.
            m_timestamp = m_lists.appendPoints(sweep, levels.items, unit, m_timestamp);
        }
        damage.writing = levels.writing;
    }
    // Where the list in force is to blame, the way it was written counts, not that of the levels.
    // It is remembered from the sweep that brought the list, so later sweeps going by it are told
    // the same way.
    if (damage.kind == SweepDamage::FrequenciesUnread && m_frequenciesWriting != ListWriting::AsRead)
        damage.writing = m_frequenciesWriting;
    if (damage.kind == SweepDamage::GainsUnread && m_gainsWriting != ListWriting::AsRead)
        damage.writing = m_gainsWriting;
    // Comes last, because it files the finished damage under the current index and then moves on
    // to the next.
    note(damage, unreadGeoNumber);
    return sweep;
}

ZTdrDocument::ReadDamage SweepReader::damage(int end) const
{
    ZTdrDocument::ReadDamage total;
    // The map is sorted by index, so the loop can stop at the first key not below end: with damage
    // at 2, 5 and 9 and an end of 5, only sweep 2 counts.
    for (auto it = m_damaged.cbegin(); it != m_damaged.cend() && it.key() < end; ++it) {
        const SweepDamage &sweep = it.value();
        total.leftOutSweeps += sweep.kind == SweepDamage::LeftOut ? 1 : 0;
        total.shortSweeps += sweep.kind == SweepDamage::Short ? 1 : 0;
        total.unreadableItems += sweep.unreadableItems;
        total.unknownUnitSweeps += sweep.kind == SweepDamage::UnknownUnit ? 1 : 0;
        total.gainsUnreadSweeps += sweep.kind == SweepDamage::GainsUnread ? 1 : 0;
        total.frequenciesUnreadSweeps += sweep.kind == SweepDamage::FrequenciesUnread ? 1 : 0;
        total.sweepsWrittenWithCommas += sweep.writing == ListWriting::WithCommas ? 1 : 0;
        total.sweepsWrittenWithBlanks += sweep.writing == ListWriting::WithBlanks ? 1 : 0;
        total.sweepsWithChildTwice += sweep.childTwice.isEmpty() ? 0 : 1;
        total.unreadPositionSweeps += sweep.positionUnread ? 1 : 0;
        total.geoDataWrittenWithCommas += sweep.geoDataWithCommas ? 1 : 0;
        total.geoDataUnreadSweeps += sweep.geoNumberUnread ? 1 : 0;
        total.gainsMissingSweeps += sweep.gainsMissing ? 1 : 0;
        // Gathers each misnaming once, not the number of sweeps that have it.
        for (const ZTdrDocument::Misnamed &misnamed : sweep.misnamed) {
            if (!total.misnamed.contains(misnamed))
                total.misnamed.append(misnamed);
        }
    }
    // The index starts at the largest int, so the strict comparison fails even for the default end
    // while nothing was found.
    if (m_firstUnreadGeoNumber.first < end)
        total.firstUnreadGeoNumber = m_firstUnreadGeoNumber.second;
    if (m_firstChildTwice.first < end)
        total.firstChildTwice = m_firstChildTwice.second;
    return total;
}

void SweepReader::note(const SweepDamage &damage, const QString &unreadGeoNumber)
{
    // The writing needs no test of its own: in a whole sweep it differs from AsRead only where
    // items were unreadable.
    if (damage.kind != SweepDamage::Whole || damage.unreadableItems > 0 || damage.positionUnread
        || damage.geoDataWithCommas || damage.geoNumberUnread || damage.gainsMissing || !damage.misnamed.isEmpty()
        || !damage.childTwice.isEmpty())
        m_damaged.insert(m_index, damage);
    if (damage.geoNumberUnread && m_index < m_firstUnreadGeoNumber.first)
        m_firstUnreadGeoNumber = {m_index, unreadGeoNumber};
    if (!damage.childTwice.isEmpty() && m_index < m_firstChildTwice.first)
        m_firstChildTwice = {m_index, damage.childTwice};
    // Sweeps without damage advance the index too, so the keys are positions in the recording.
    ++m_index;
}

// A frequency that is no number would put every level after it at another frequency, and so would a list with items
// missing; a gain that is no number would be one of 0 dB. An infinite frequency or gain ("inf") is no more of one.
void SweepReader::readLists(const QDomElement &element)
{
    // Serves both lists through pointers to members. A sweep without the element leaves the
    // earlier list in force; one with a damaged list marks it damaged, as the earlier one need not
    // match its levels.
    const auto readInForce = [&](QLatin1String tag, const char *what, auto set, auto setDamaged, auto has,
                                 ListWriting &writing) {
        if (const QDomElement child = element.firstChildElement(tag); !child.isNull()) {
            const List list = readList(child, what);
            const bool finite =
                std::all_of(list.items.cbegin(), list.items.cend(), [](double item) { return std::isfinite(item); });
            if (list.agreesWithCount && list.unreadableItems == 0 && finite)
                (m_lists.*set)(list.items);
            else
                (m_lists.*setDamaged)();
            // Set for a good list too, which clears what an earlier damaged one left here.
            writing = list.writing;
        } else if (!(m_lists.*has)()) {
            qCDebug(lcRecording, "no %s defined", what);
        }
    };
    readInForce(Tag::Frequencies, "frequencies", &ListsInForce::setFrequencies, &ListsInForce::setFrequenciesDamaged,
                &ListsInForce::hasFrequencies, m_frequenciesWriting);
    readInForce(Tag::AntennaGain, "antenna gain values", &ListsInForce::setAntennaGains,
                &ListsInForce::setAntennaGainsDamaged, &ListsInForce::hasAntennaGains, m_gainsWriting);
    // Gains belong to the frequencies they came with. If one sweep brings 3 frequencies with 3
    // gains and the next brings 5 frequencies alone, the 3 gains must go. Gains alone leave the
    // frequencies in force.
    if (!element.firstChildElement(Tag::Frequencies).isNull() && element.firstChildElement(Tag::AntennaGain).isNull())
        m_lists.dropAntennaGains();
}

} // namespace ZTdrFormat
