#include "data/channels/zchannelinfo.h"

#include "data/channels/channelxml_p.h"
#include "data/channels/zchannelinfo_p.h"

#include "core/processing/profiles/zprofile.h"
#include "core/util/zdomutil.h"
#include "core/util/znameslip.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

using namespace ChannelXml;

namespace {

using Key = ZChannelInfo::DefinitionKey;

ZChannelInfo::RangeType readType(const QDomElement &range)
{
    const QString type = range.attribute(Attribute::Type).toLower();
    if (type == Value::Direction)
        return ZChannelInfo::Direction;
    if (type == Value::Provider)
        return ZChannelInfo::Provider;
    return type == Value::Channel ? ZChannelInfo::Channel : ZChannelInfo::Generic;
}

bool isSelectable(const QDomElement &range)
{
    return range.hasAttribute(Attribute::Selectable) && range.attribute(Attribute::Selectable) != QLatin1String("0");
}

/// Without a unit, a begin or an end is in megahertz, unlike all other frequencies of the format.
ZFrequency readBound(const QDomElement &element)
{
    const QString text = element.text();
    if (ZFrequency::unitForSuffix(text.toLatin1().constData()) == ZFrequency::AutoUnit)
        return plainFrequency(text, ZFrequency::MHz);
    return ZFrequency(text);
}

/// The lower or the upper of the bounds of a range: a range written from its end lies between the two.
ZFrequency orderedBound(const ZFrequency &begin, const ZFrequency &end, bool lower)
{
    if (begin.isNull() || end.isNull())
        return lower ? begin : end;
    return lower ? std::min(begin, end) : std::max(begin, end);
}

/// The bounds of a range as far as they have been read.
struct Bounds
{
    ZFrequency begin;
    ZFrequency end;

    ZFrequency low() const { return orderedBound(begin, end, true); }
    ZFrequency high() const { return orderedBound(begin, end, false); }
};

/// Whether the reader leaves out @p range, nested in a range of @p parent, as one that lies outside it.
bool liesOutside(const QDomElement &range, const Bounds &parent)
{
    const ZFrequency low = parent.low();
    const ZFrequency high = parent.high();
    Bounds own;
    bool outside = false;
    for (const QDomElement &bound : childElements(range)) {
        if (hasName(bound, Tag::Begin)) {
            own.begin = readBound(bound);
            outside = outside || (!high.isNull() && own.begin >= high);
        } else if (hasName(bound, Tag::End)) {
            own.end = readBound(bound);
            outside = outside || (!low.isNull() && own.end <= low);
        }
    }
    if (!own.begin.isNull() && !own.end.isNull() && own.end < own.begin)
        outside = (!high.isNull() && own.end >= high) || (!low.isNull() && own.begin <= low);
    // A single frequency at the parent's edge is inside.
    const bool pointOnEdge =
        !own.begin.isNull() && own.begin == own.end && (own.begin == parent.begin || own.begin == parent.end);
    return outside && !pointOnEdge;
}

/// The bounds that @p range gives itself, as far as it gives them.
Bounds boundsOf(const QDomElement &range)
{
    Bounds own;
    for (const QDomElement &bound : childElements(range)) {
        if (hasName(bound, Tag::Begin) && own.begin.isNull())
            own.begin = readBound(bound);
        else if (hasName(bound, Tag::End) && own.end.isNull())
            own.end = readBound(bound);
    }
    return own;
}

/// The lowest and the highest frequency of the channels that @p channels makes, as ZChannelInfo::expand() lays them,
/// with their start at @p rangeBegin unless they name one; two equal ones where it makes none.
std::pair<ZFrequency, ZFrequency> channelSpan(const QDomElement &channels, const ZFrequency &rangeBegin)
{
    const ZFrequency start =
        channels.hasAttribute(Key::Start) ? ZFrequency(channels.attribute(Key::Start)) : rangeBegin;
    const ZFrequency width(channels.attribute(Key::Width, Value::DefaultWidth));
    const ZFrequency pitch = width + ZFrequency(channels.attribute(Key::Space));
    const int count = channels.attribute(Key::Count, Value::DefaultNumber).toInt();
    if (count <= 0)
        return {start, start};
    const ZFrequency last = start + pitch * (count - 1);
    return {std::min({start, start + width, last, last + width}), std::max({start, start + width, last, last + width})};
}

bool holdsRange(const QDomElement &element)
{
    const auto children = childElements(element);
    return std::any_of(children.begin(), children.end(),
                       [](const QDomElement &child) { return hasName(child, Tag::Range); });
}

/// Notes in @p slips what of the range @p element, and of the ranges in it, is read other than written. @p where names
/// the range, and @p bounds are those it has before its own are read.
void collectSlips(const QDomElement &element, const QString &where, Bounds bounds, QStringList &slips)
{
    const auto translate = [](const char *text) { return QCoreApplication::translate("ZChannelInfo", text); };
    // A frequency below 0 Hz, as with a sign too many, places no channel where one can be.
    const auto noteFrequency = [&](const QString &what, const QString &text, const ZFrequency &read,
                                   const QString &whose) {
        if (!ZFrequency::isPlainText(text)) {
            slips << translate("the %1 \"%2\" of %3 is no plain frequency and is read as %4")
                         .arg(what, text, whose, ZChannelInfo::frequencyText(read));
        } else if (read.floatValue(ZFrequency::Hz) < 0) {
            slips << translate("the %1 \"%2\" of %3 lies below 0 Hz").arg(what, text.trimmed(), whose);
        }
    };
    // A slip in a name reads as if what it names were missing: "cout" gives one channel, "<rnage>" no range.
    const auto noteNames = [&](const QDomElement &child, const QString &what, const QStringList &keys) {
        for (const auto &[name, nearest] : ZNameSlip::misnamedAttributes(child, keys)) {
            slips << translate("the attribute '%1' of %2 is none that it reads and is left out; the nearest is '%3'")
                         .arg(name, what, nearest.join(QLatin1String("' or '")));
        }
    };
    // A range reads its parts alone: a text is what a part that lost its '<' leaves, as "channels … />", whose
    // channels would be missing from the plan.
    if (const QString text = ZDomUtil::ownText(element); !text.isEmpty()) {
        slips << translate("the text \"%1\" in %2 is read by nothing, as of an element that lost its '<', which is "
                           "left out")
                     .arg(text, where);
    }
    static const QStringList tags = {Tag::Range,   Tag::Begin,  Tag::End,     Tag::Color,
                                     Tag::Comment, Tag::Mirror, Tag::Channels};
    // A bound written again, as a copy meant to replace it, moves the range to the last without a word.
    QHash<bool, ZFrequency> boundsRead; // By whether it is the begin.
    QSet<bool> boundsRepeated;
    // Channels alike, as a line copied, are drawn twice, one row over the other, and listed twice.
    QSet<QString> channelsRead;
    QSet<QString> mirrorsRead;
    for (const QDomElement &child : childElements(element)) {
        const auto isTag = [&child](const QString &tag) {
            return child.tagName().compare(tag, Qt::CaseInsensitive) == 0;
        };
        if (std::none_of(tags.begin(), tags.end(), isTag)) {
            if (const QStringList nearest = ZNameSlip::nearest(child.tagName(), tags); !nearest.isEmpty()) {
                slips << translate("the element <%1> of %2 is none that it reads and is left out; the nearest is <%3>")
                             .arg(child.tagName(), where, nearest.join(QLatin1String("> or <")));
            }
        }
        if (hasName(child, Tag::Range)) {
            const QString label = child.attribute(Attribute::Label);
            const QString range =
                label.isEmpty() ? translate("a range without a label") : translate("the range '%1'").arg(label);
            // Left out with what it holds, it would take its bars and its channels from the plan without a word.
            if (liesOutside(child, bounds)) {
                slips << translate("%1 lies outside %2, which spans %3 to %4, and is left out")
                             .arg(range, where, ZChannelInfo::frequencyText(bounds.low()),
                                  ZChannelInfo::frequencyText(bounds.high()));
                continue;
            }
            noteNames(child, range, {Attribute::Selectable, Attribute::Label, Attribute::Type});
            // A slip in a type reads as a plain range, drawn and rated as none of the three.
            if (const QString type = child.attribute(Attribute::Type); readType(child) == ZChannelInfo::Generic) {
                const QStringList types = {Value::Direction, Value::Provider, Value::Channel};
                if (const QStringList nearest = ZNameSlip::nearest(type, types);
                    !nearest.isEmpty() && type.toLower() != Value::AutoChannel) {
                    slips << translate("the type \"%1\" of %2 is none that it reads, and it is read as a plain range; "
                                       "the nearest is \"%3\"")
                                 .arg(type, range, nearest.join(QLatin1String("\" or \"")));
                }
            }
            QDomElement begin;
            QDomElement end;
            for (const QDomElement &bound : childElements(child)) {
                if (hasName(bound, Tag::Begin) && begin.isNull())
                    begin = bound;
                else if (hasName(bound, Tag::End) && end.isNull())
                    end = bound;
            }
            if (!begin.isNull() && !end.isNull() && readBound(end) < readBound(begin)) {
                slips << translate("%1 ends at %2, below its begin at %3, and is read from the one up to the other")
                             .arg(range, ZChannelInfo::frequencyText(readBound(end)),
                                  ZChannelInfo::frequencyText(readBound(begin)));
            }
            // A bound's line deleted, or moved into a range beside. Without an end, or without both bounds, a range
            // has no place, and its bar and label were gone from every view; without a begin it reaches from 0 Hz,
            // which a range that begins there is written as. A range of neither that holds ranges only groups them.
            if (end.isNull() && !begin.isNull()) {
                slips << translate("%1 has a begin but no end, so it has no place, and its bar and its label are drawn "
                                   "nowhere")
                             .arg(range);
            } else if (begin.isNull() && end.isNull() && !holdsRange(child)) {
                slips << translate("%1 has neither a begin nor an end, so it has no place, and its bar and its label "
                                   "are drawn nowhere")
                             .arg(range);
            } else if (begin.isNull() && !end.isNull() && !bounds.begin.isNull() && !bounds.end.isNull()) {
                slips << translate("%1 has no begin and is read from 0 Hz, outside %2, which spans %3 to %4")
                             .arg(range, where, ZChannelInfo::frequencyText(bounds.low()),
                                  ZChannelInfo::frequencyText(bounds.high()));
            }
            // A digit lost from a bound (80 MHz for 880 MHz) lays it over the ranges beside, whose points a bar of it
            // would then take in; it is read as written, as channels that reach outside their range are.
            if (const Bounds own = boundsOf(child); !own.begin.isNull() && !own.end.isNull() && !bounds.begin.isNull()
                                                    && !bounds.end.isNull()
                                                    && (own.low() < bounds.low() || own.high() > bounds.high())) {
                slips << translate("%1 reaches from %2 to %3, outside %4, which spans %5 to %6")
                             .arg(range, ZChannelInfo::frequencyText(own.low()),
                                  ZChannelInfo::frequencyText(own.high()), where,
                                  ZChannelInfo::frequencyText(bounds.low()),
                                  ZChannelInfo::frequencyText(bounds.high()));
            }
            collectSlips(child, range, {}, slips);
        } else if (hasName(child, Tag::Begin) || hasName(child, Tag::End)) {
            const bool isBegin = hasName(child, Tag::Begin);
            (isBegin ? bounds.begin : bounds.end) = readBound(child);
            noteFrequency(child.tagName(), child.text(), readBound(child), where);
            if (const auto read = boundsRead.constFind(isBegin); read != boundsRead.cend() && *read != readBound(child))
                boundsRepeated << isBegin;
            boundsRead.insert(isBegin, readBound(child));
        } else if (hasName(child, Tag::Mirror)) {
            noteFrequency(child.tagName(), child.text(), ZFrequency(child.text()), where);
            noteNames(child, translate("the mirror \"%1\" of %2").arg(child.text().trimmed(), where),
                      {Attribute::Mode});
            // A mirror copied makes its copy twice, drawn one over the other.
            if (const QString written = child.text().trimmed() + QLatin1Char('\t') + child.attribute(Attribute::Mode);
                mirrorsRead.contains(written)) {
                slips << translate("the mirror \"%1\" of %2 is written twice alike, as by a line copied, and its copy "
                                   "is drawn twice")
                             .arg(child.text().trimmed(), where);
            } else {
                mirrorsRead << written;
            }
        } else if (hasName(child, Tag::Color)) {
            // It would take the default colour, without a word.
            if (const QString color = child.text().trimmed(); !QColor::isValidColor(color))
                slips
                    << translate("the color \"%1\" of %2 is no color, and the default one is drawn").arg(color, where);
        } else if (hasName(child, Tag::Channels)) {
            const QString channels = translate("the channels of %1").arg(where);
            noteNames(child, channels, {Key::Start, Key::Width, Key::Space, Key::First, Key::Count, Key::Step});
            QStringList attributes;
            for (const QLatin1String &key : {Key::Start, Key::Width, Key::Space, Key::First, Key::Count, Key::Step})
                attributes << child.attribute(key, QStringLiteral("\n")).trimmed();
            if (const QString written = attributes.join(QLatin1Char('\t')); channelsRead.contains(written)) {
                slips << translate("%1 from %2 are written twice alike, as by a line copied, and are drawn twice")
                             .arg(channels, ZChannelInfo::frequencyText(channelSpan(child, bounds.begin).first));
            } else {
                channelsRead << written;
            }
            // A space below 0 counts the channels down, as a plan may; a start or a width below 0 is a slip.
            for (const QLatin1String &key : {Key::Start, Key::Width, Key::Space}) {
                if (child.hasAttribute(key)) {
                    const QString text = child.attribute(key);
                    const ZFrequency read(text);
                    if (key == Key::Space && ZFrequency::isPlainText(text))
                        continue;
                    noteFrequency(key, text, read, channels);
                }
            }
            for (const QLatin1String &key : {Key::First, Key::Count, Key::Step}) {
                bool isNumber = false;
                const int number = child.attribute(key, Value::DefaultNumber).toInt(&isNumber);
                if (!isNumber) {
                    slips << translate("the %1 \"%2\" of %3 is no whole number and is read as 0")
                                 .arg(key, child.attribute(key), channels);
                } else if (key == Key::Count && number < 0) {
                    slips << translate("the %1 \"%2\" of %3 is below 0, and makes no channel")
                                 .arg(key, child.attribute(key).trimmed(), channels);
                }
            }
            // A digit too many in the count lays channels over the ranges beside, which the views would rate as
            // channels of this one.
            if (const auto [low, high] = channelSpan(child, bounds.begin);
                !bounds.begin.isNull() && !bounds.end.isNull() && low < high
                && (low < bounds.low() || high > bounds.high())) {
                slips << translate("%1 reach from %2 to %3, outside its %4 to %5")
                             .arg(channels, ZChannelInfo::frequencyText(low), ZChannelInfo::frequencyText(high),
                                  ZChannelInfo::frequencyText(bounds.low()),
                                  ZChannelInfo::frequencyText(bounds.high()));
            }
        }
    }
    for (const bool isBegin : {true, false}) {
        if (!boundsRepeated.contains(isBegin))
            continue;
        QDomElement last;
        for (const QDomElement &child : childElements(element)) {
            if (hasName(child, isBegin ? Tag::Begin : Tag::End))
                last = child;
        }
        slips << translate("the %1 of %2 is written more than once, with other frequencies: the last, \"%3\", is read")
                     .arg(last.tagName(), where, last.text().trimmed());
    }
}

void shiftDefinitions(const QDomElement &element, const ZFrequency &shift)
{
    for (QDomElement &child : childElements(element)) {
        if (hasName(child, Tag::Channels) && child.hasAttribute(Key::Start))
            child.setAttribute(Key::Start,
                               ZChannelInfo::frequencyText(ZFrequency(child.attribute(Key::Start)) + shift));
        shiftDefinitions(child, shift);
    }
}

/// A copy of @p range, of which @p node has been read, that begins at @p begin and has no mirrors of its own.
/// Nested ranges stay where they are: stored plans rely on it.
QDomElement mirroredCopy(const QDomElement &range, const ZChannelInfo &node, const ZFrequency &begin)
{
    const ZFrequency shift = begin - node.beginFrequency();
    QDomElement copy = range.cloneNode().toElement();
    const auto replace = [&](const QDomElement &bound, const ZFrequency &frequency) {
        copy.replaceChild(textElement(copy.ownerDocument(), bound.tagName(), ZChannelInfo::frequencyText(frequency)),
                          bound);
    };

    for (const QDomElement &child : childElements(copy)) {
        if (hasName(child, Tag::Begin))
            replace(child, begin);
        else if (hasName(child, Tag::End))
            replace(child, node.endFrequency() + shift);
        else if (hasName(child, Tag::Mirror))
            copy.removeChild(child);
    }
    shiftDefinitions(copy, shift);
    return copy;
}

} // namespace

/// Reads one range element.
class ZChannelInfo::XmlReader
{
public:
    /// What a plan has grown by so far, through expansion.
    struct Growth
    {
        int mirroredRanges = 0;
        qint64 expandedChannels = 0;
        const ZChannelInfo *root = nullptr; ///< The node that the plan is read into.
        QStringList *mirrorSlips = nullptr; ///< What of the mirrors the reading leaves out or lays outside.

        bool isBeyondBounds() const
        {
            return mirroredRanges > MaxRangesPerPlan || expandedChannels > MaxChannelsPerPlan;
        }
    };

    struct Options
    {
        bool expandMirrors;
        bool expandDefinitions;
        Growth *growth;          ///< Shared by all readers of one plan.
        bool isMirrored = false; ///< Whether this range is a mirror copy or nested in one.
    };

    XmlReader(const QDomElement &range, ZChannelInfo *parent, bool selectable, Options options)
        : m_range(range)
        , m_parent(parent)
        , m_options(options)
        , m_node(std::make_unique<ZChannelInfo>(parent, readType(range), ZFrequency(), ZFrequency(),
                                                range.attribute(Attribute::Label), selectable))
    {
    }

    /// Returns the nodes that it added to the parent.
    QList<ZChannelInfo *> read() &&;

private:
    void readChild(const QDomElement &element);
    void readBegin(const QDomElement &element);
    void readEnd(const QDomElement &element);
    void orderBounds();
    ZFrequency parentBound(bool lower) const;
    static QString rangeName(const ZChannelInfo &node);
    QString parentName() const;
    void readMirror(const QDomElement &element);
    void readDefinition(const QDomElement &element);
    bool isPointOnParentsEdge() const;

    const QDomElement m_range;
    ZChannelInfo *const m_parent;
    const Options m_options;
    std::unique_ptr<ZChannelInfo> m_node;
    bool m_outsideParent = false;
    QList<ZChannelInfo *> m_added;
};

QList<ZChannelInfo *> ZChannelInfo::XmlReader::read() &&
{
    Growth &growth = *m_options.growth;
    if (m_options.isMirrored && ++growth.mirroredRanges > MaxRangesPerPlan)
        return {};

    for (const QDomElement &child : childElements(m_range)) {
        if (growth.isBeyondBounds())
            return m_added;
        readChild(child);
    }
    orderBounds();
    if (m_outsideParent && !isPointOnParentsEdge())
        return m_added;

    // Its nested ranges have been expanded already. Channels made right after their range are faster to go through.
    if (m_options.expandDefinitions) {
        growth.expandedChannels += m_node->definedChannelCount();
        if (growth.isBeyondBounds())
            return m_added;
        m_node->expandDefinitions(true, false);
    }
    m_added.append(m_node.get());
    m_parent->appendChild(m_node.release());
    return m_added;
}

void ZChannelInfo::XmlReader::readChild(const QDomElement &element)
{
    if (hasName(element, Tag::Range))
        XmlReader(element, m_node.get(), isSelectable(element), m_options).read();
    else if (hasName(element, Tag::Begin))
        readBegin(element);
    else if (hasName(element, Tag::End))
        readEnd(element);
    else if (hasName(element, Tag::Mirror))
        readMirror(element);
    else if (hasName(element, Tag::Channels))
        readDefinition(element);
    else if (hasName(element, Tag::Color))
        m_node->m_color = element.text().trimmed(); // White space around it, as laid out by hand, is no colour.
    else if (hasName(element, Tag::Comment))
        m_node->m_comment = element.text();
}

void ZChannelInfo::XmlReader::readBegin(const QDomElement &element)
{
    m_node->m_begin = readBound(element);
    if (const ZFrequency high = parentBound(false); !high.isNull() && m_node->m_begin >= high)
        m_outsideParent = true;
}

void ZChannelInfo::XmlReader::readEnd(const QDomElement &element)
{
    m_node->m_end = readBound(element);
    if (const ZFrequency low = parentBound(true); !low.isNull() && m_node->m_end <= low)
        m_outsideParent = true;
}

/// The parent's lower or upper bound. A range written from its end, whose end lies below its begin, is the range
/// between the two, and the ranges nested in it lie within that; it is put in order once it has been read.
ZFrequency ZChannelInfo::XmlReader::parentBound(bool lower) const
{
    return orderedBound(m_parent->m_begin, m_parent->m_end, lower);
}

/// As written, a range whose end lies below its begin would have no place, and its label would be gone. The profile's
/// message tells of it.
void ZChannelInfo::XmlReader::orderBounds()
{
    ZFrequency &begin = m_node->m_begin;
    ZFrequency &end = m_node->m_end;
    if (begin.isNull() || end.isNull() || !(end < begin))
        return;
    std::swap(begin, end);
    const ZFrequency low = parentBound(true);
    const ZFrequency high = parentBound(false);
    m_outsideParent = (!high.isNull() && begin >= high) || (!low.isNull() && end <= low);
}

/// How the messages name @p node.
QString ZChannelInfo::XmlReader::rangeName(const ZChannelInfo &node)
{
    return node.label().isEmpty() ? QCoreApplication::translate("ZChannelInfo", "a range without a label")
                                  : QCoreApplication::translate("ZChannelInfo", "the range '%1'").arg(node.label());
}

/// How the messages name the parent: the plan's own range is the profile's.
QString ZChannelInfo::XmlReader::parentName() const
{
    return m_parent->m_parent == m_options.growth->root
             ? QCoreApplication::translate("ZChannelInfo", "its channel plan")
             : rangeName(*m_parent);
}

/// A range that only touches its parent lies outside it, but a single frequency at the edge is inside.
bool ZChannelInfo::XmlReader::isPointOnParentsEdge() const
{
    const ZFrequency point = m_node->m_begin;
    return !point.isNull() && point == m_node->m_end && (point == m_parent->m_begin || point == m_parent->m_end);
}

void ZChannelInfo::XmlReader::readMirror(const QDomElement &element)
{
    ZFrequency begin(element.text());
    if (element.attribute(Attribute::Mode, Value::Relative) == Value::Relative)
        begin += m_node->m_begin;

    if (m_options.expandMirrors) {
        Options copyOptions = m_options;
        copyOptions.isMirrored = true;
        const QList<ZChannelInfo *> copies =
            XmlReader(mirroredCopy(m_range, *m_node, begin), m_parent, m_node->m_selectable, copyOptions).read();
        // A digit of the mirror changed, its mode with a slip or the mirror above the begin put the copy outside, and
        // it was gone from every view without a word. Ranges nested in a copy keep their bounds, and may drop as meant.
        Growth &growth = *m_options.growth;
        if (copies.isEmpty() && growth.mirrorSlips && !m_options.isMirrored && !growth.isBeyondBounds()) {
            *growth.mirrorSlips << QCoreApplication::translate("ZChannelInfo",
                                                               "the mirror \"%1\" of %2 makes a copy at %3 to %4, "
                                                               "outside %5, which spans %6 to %7, and it is left out")
                                       .arg(element.text().trimmed(), rangeName(*m_node), frequencyText(begin),
                                            frequencyText(m_node->m_end + (begin - m_node->m_begin)), parentName(),
                                            frequencyText(parentBound(true)), frequencyText(parentBound(false)));
        }
        // The mirror above the range's end makes a copy from its begin's frequency down to the mirror's shift.
        if (!copies.isEmpty() && growth.mirrorSlips && !m_options.isMirrored) {
            const ZChannelInfo *copy = copies.constLast();
            const ZFrequency low = parentBound(true);
            const ZFrequency high = parentBound(false);
            if (!low.isNull() && !high.isNull() && (copy->m_begin < low || copy->m_end > high)) {
                const auto translate = [](const char *text) {
                    return QCoreApplication::translate("ZChannelInfo", text);
                };
                *growth.mirrorSlips << translate("the mirror \"%1\" of %2 makes a copy at %3 to %4, which reaches "
                                                 "outside %5, which spans %6 to %7")
                                           .arg(element.text().trimmed(), rangeName(*m_node),
                                                frequencyText(copy->m_begin), frequencyText(copy->m_end), parentName(),
                                                frequencyText(low), frequencyText(high));
            }
        }
        m_added += copies;
    } else {
        m_node->m_mirror = begin;
    }
}

void ZChannelInfo::XmlReader::readDefinition(const QDomElement &element)
{
    const auto frequency = [&element](const QString &key, const QString &defaultText) {
        return frequencyText(ZFrequency(element.attribute(key, defaultText)));
    };
    const auto number = [&element](const QString &key) { return element.attribute(key, Value::DefaultNumber).toInt(); };

    // The element's own colour attribute is not read: stored plans rely on getting the range's colour.
    const QVariant color = m_node->color().isValid()
                             ? m_node->m_color
                             : QVariant(QColor(m_range.firstChildElement(Tag::Color).text().trimmed()));

    m_node->m_definitions.append(Definition{
        {Key::Start, frequency(Key::Start, frequencyText(m_node->m_begin))},
        {Key::Width, frequency(Key::Width, Value::DefaultWidth)},
        {Key::Space, frequency(Key::Space, QString())},
        {Key::First, number(Key::First)},
        {Key::Count, number(Key::Count)},
        {Key::Step, number(Key::Step)},
        {Key::Color, color},
    });
}

QStringList ZChannelInfo::planSlips(const ZProfile &profile)
{
    QStringList slips;
    // The plan's range is the profile's band, unless the plan names its own.
    collectSlips(profile.channelData(), QCoreApplication::translate("ZChannelInfo", "its channel plan"),
                 {profile.begin(), profile.end()}, slips);
    // Read as the registry reads it, with its mirrors expanded.
    ZChannelInfo scratch;
    QStringList mirrorSlips;
    fromProfile(&profile, &scratch, /*expandMirrors=*/true, /*expandDefinitions=*/false, nullptr, &mirrorSlips);
    slips += mirrorSlips;
    return slips;
}

QList<ZChannelInfo *> ZChannelInfo::processXmlElement(const QDomElement *element, ZChannelInfo *parent, bool selectable,
                                                      bool expandMirrors, bool expandDefinitions, QString *refusal,
                                                      QStringList *mirrorSlips)
{
    if (!element || !parent || !hasName(*element, Tag::Range))
        return {};
    XmlReader::Growth growth;
    growth.root = parent;
    QStringList dropped;
    growth.mirrorSlips = &dropped;
    QList<ZChannelInfo *> added =
        XmlReader(*element, parent, selectable, {expandMirrors, expandDefinitions, &growth}).read();
    if (!expandDefinitions) {
        for (const ZChannelInfo *node : qAsConst(added))
            growth.expandedChannels += node->definedChannelCount();
    }

    QString why;
    if (growth.mirroredRanges > MaxRangesPerPlan)
        why =
            QCoreApplication::translate("ZChannelInfo", "Its mirrors make more than %1 ranges.").arg(MaxRangesPerPlan);
    else
        why = channelsBeyondBounds(growth.expandedChannels);
    if (!why.isEmpty()) {
        qDeleteAll(added);
        added.clear();
    }
    if (refusal)
        *refusal = why;
    if (mirrorSlips && why.isEmpty())
        *mirrorSlips = dropped;
    return added;
}
