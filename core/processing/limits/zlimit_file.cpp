#include "core/processing/limits/zlimit.h"
#include "core/zmarviloxlogging_p.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/zdomutil.h"
#include "core/util/znameslip.h"

#include <QDomDocument>
#include <QFile>

#include <memory>
#include <utility>

using namespace ZLimitFormat;

namespace {

/// What of a limit the reading could not take as the file writes it.
struct Unread
{
    QStringList values;         ///< Of sections and levels that are no number, which are left out.
    QStringList nonFinite;      ///< Of sections and levels, which are left out as well.
    QStringList frequencies;    ///< Of sections and levels, which are left out.
    QStringList interpolations; ///< Read as if they were missing.
    QString begin;              ///< Read as if it were missing.
    QString end;
    QString reversed; ///< A begin above the end, as written: the range between the two is read.
    QString unit;     ///< The limit is left out.
    /// Elements, and sections and levels with an attribute, whose names are slips of those that the file has: they are
    /// left out.
    QStringList names;
    QString attribute;            ///< Of the limit, a slip in the name of one of its attributes: the limit is left out.
    QStringList withoutValue;     ///< The stretches where the limit has no value, as "0.93–6 GHz".
    QStringList contested;        ///< The stretches where sections overlap with other values.
    QStringList lacking;          ///< Of sections, the attributes that they lack, which read as 0, as "endValue".
    QStringList lackingFrequency; ///< The values of level points without a frequency, which lie at 0 Hz.
    QStringList replacedLevels;   ///< The frequencies of level points that a later one replaces with another value.
    QStringList reversedSections; ///< The begins, as written, of sections that begin above their end.
    /// The stretches of sections that reach below the limit's begin or above its end, as "80–900 MHz".
    QStringList outsideRange;
    /// Texts written between the limit's elements, as a section that lost its '<' leaves it: nothing reads them.
    QStringList strayTexts;
    /// The level points read, as written: a digit changed in one of their frequencies moves it among the others.
    QList<std::pair<ZFrequency, QString>> levelsAsWritten;
};

/// The level points read so far, by frequency: a later one at the same frequency takes the place of the earlier.
using GivenLevels = QMap<ZFrequency, std::pair<double, ZLimitUserdefined::InterpolationMode>>;

/// The first attribute of \a element whose name is a slip of one of \a known, as "'frequncy', a slip of
/// 'frequency'"; empty for none.
QString attributeSlip(const QDomElement &element, const QStringList &known)
{
    const QList<ZNameSlip::Misnamed> misnamed = ZNameSlip::misnamedAttributes(element, known);
    if (misnamed.isEmpty())
        return {};
    return ZLimit::tr("'%1', a slip of '%2'")
        .arg(misnamed.first().name, misnamed.first().nearest.join(QLatin1String("' or '")));
}

/// Whether \a element, a section or a level, has an attribute whose name is a slip: it would read as missing, as a
/// level at 0 Hz for "frequncy". It is left out, and noted in \a unread.
bool isMisnamed(const QDomElement &element, const QStringList &known, Unread &unread)
{
    const QString slip = attributeSlip(element, known);
    if (slip.isEmpty())
        return false;
    unread.names.append(ZLimit::tr("a %1 with the attribute %2").arg(element.tagName(), slip));
    return true;
}

/// Whether \a text, which a value of a limit was given, is no number at all, and so left out; it is noted in \a unread.
bool isUnread(const QString &text, Unread &unread)
{
    if (ZNumberText::toDouble(text))
        return false;
    unread.values.append(text);
    return true;
}

/// Whether \a text is a number that is not finite, which a curve cannot run through; it is noted in \a unread. Left
/// out without a word, a "nan" for a limit's value took its place from the points beside it.
bool isUnreadNonFinite(const QString &text, Unread &unread)
{
    if (!isNonFinite(text))
        return false;
    unread.nonFinite.append(text.trimmed());
    return true;
}

/// Whether a frequency of \a element, one of \a attributes, is a slip, which leaves the section or level out; the
/// first is noted in \a unread.
bool isUnreadFrequency(const QDomElement &element, std::initializer_list<QLatin1String> attributes,
                       bool (*reads)(const QString &), Unread &unread)
{
    for (const QLatin1String &attribute : attributes) {
        if (isSlip(element, attribute, reads)) {
            unread.frequencies.append(element.attribute(attribute));
            return true;
        }
    }
    return false;
}

void noteInterpolation(const QDomElement &element, Unread &unread)
{
    if (isSlip(element, Attribute::Interpolation, Reads::interpolation))
        unread.interpolations.append(element.attribute(Attribute::Interpolation));
}

void readSection(const QDomElement &section, ZLimitUserdefined &limit, Unread &unread)
{
    if (isMisnamed(section, SectionAttributes, unread))
        return;
    if (isUnreadFrequency(section, {Attribute::BeginFrequency, Attribute::EndFrequency}, Reads::unsignedFinite, unread))
        return;
    // An absent value reads as 0; one that the file gives has to be a number.
    const auto isLeftOut = [&](const QString &attribute) {
        const QString text = section.attribute(attribute);
        return isUnreadNonFinite(text, unread) || (section.hasAttribute(attribute) && isUnread(text, unread));
    };
    const bool beginLeftOut = isLeftOut(Attribute::BeginValue);
    if (isLeftOut(Attribute::EndValue) || beginLeftOut)
        return;
    noteInterpolation(section, unread);
    // A section with its begin value alone runs down to 0 at its end, which in decibels is a limit all the same.
    QStringList lacking;
    for (const QLatin1String attribute :
         {Attribute::BeginFrequency, Attribute::EndFrequency, Attribute::BeginValue, Attribute::EndValue}) {
        if (!section.hasAttribute(attribute))
            lacking << QString(attribute);
    }
    if (!lacking.isEmpty())
        unread.lacking << lacking.join(QLatin1String(" and "));
    // Read from the one up to the other, as the format lets a section run; a digit too many in its begin moves it past
    // its end, and the stretch it was written for to the sections or points beside it.
    const ZFrequency begin = fractionalHertz(section, Attribute::BeginFrequency);
    const ZFrequency end = fractionalHertz(section, Attribute::EndFrequency);
    if (end < begin)
        unread.reversedSections << section.attribute(Attribute::BeginFrequency).trimmed();
    // A digit lost in a frequency ("80000000" for "800000000") moves the section's slope, and so its values within
    // the range, without leaving a stretch without a value. One that lacks a frequency is told so already.
    else if (section.hasAttribute(Attribute::BeginFrequency) && section.hasAttribute(Attribute::EndFrequency)
             && (begin < limit.begin() || end > limit.end()))
        unread.outsideRange << ZFrequency::rangeText(begin, end);
    limit.addSection(begin, end, number(section.attribute(Attribute::BeginValue)),
                     number(section.attribute(Attribute::EndValue)), sectionMode(section));
}

void readLevel(const QDomElement &level, ZLimitUserdefined &limit, GivenLevels &given, Unread &unread)
{
    if (isMisnamed(level, LevelAttributes, unread))
        return;
    if (isUnreadFrequency(level, {Attribute::Frequency}, Reads::unsignedWhole, unread)
        || isUnreadNonFinite(level.text(), unread) || isUnread(level.text(), unread))
        return;
    noteInterpolation(level, unread);
    if (!level.hasAttribute(Attribute::Frequency))
        unread.lackingFrequency << level.text().trimmed();
    const ZFrequency frequency = unsignedHertz(level, Attribute::Frequency);
    const std::pair point(number(level.text()), levelMode(level));
    // A level point copied and not changed takes the place of the one that it was copied from.
    if (const auto earlier = given.constFind(frequency); earlier != given.cend() && *earlier != point)
        unread.replacedLevels << frequency.toString();
    given.insert(frequency, point);
    unread.levelsAsWritten.append({frequency, level.attribute(Attribute::Frequency).trimmed()});
    limit.addLevel(frequency, point.first, point.second);
}

std::unique_ptr<ZLimitUserdefined> readLimit(const QDomElement &element, Unread &unread)
{
    const auto slipOf = [&element](const QString &attribute, bool (*reads)(const QString &)) {
        return isSlip(element, attribute, reads) ? element.attribute(attribute) : QString();
    };
    unread.begin = slipOf(Attribute::Begin, Reads::signedWhole);
    unread.end = slipOf(Attribute::End, Reads::signedWhole);
    unread.unit = slipOf(Attribute::Unit, Reads::unsignedNumber);
    // "measurunit" would rate every level in V/m.
    unread.attribute = attributeSlip(element, LimitAttributes);

    // A begin above the end, as a slip writes it, would leave every frequency outside the range, and nothing rated.
    ZFrequency begin = signedHertz(element, Attribute::Begin);
    ZFrequency end = signedHertz(element, Attribute::End, DefaultEndHertz);
    if (end < begin) {
        unread.reversed = begin.toString();
        std::swap(begin, end);
    }
    auto limit = std::make_unique<ZLimitUserdefined>(
        element.attribute(Attribute::Name, QStringLiteral("Database ERROR")), description(element), begin, end,
        static_cast<int>(unsignedNumber(element, Attribute::Unit, DefaultUnit)), element.attribute(Attribute::Color));

    unread.strayTexts << ZDomUtil::ownTexts(element);
    GivenLevels given;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == Tag::Section)
            readSection(child, *limit, unread);
        else if (child.tagName() == Tag::Level)
            readLevel(child, *limit, given, unread);
        else if (const QStringList nearest = ZNameSlip::nearest(child.tagName(), {Tag::Section, Tag::Level});
                 !nearest.isEmpty())
            unread.names.append(ZLimit::tr("the element <%1>, a slip of <%2>")
                                    .arg(child.tagName(), nearest.join(QLatin1String("> or <"))));
    }
    // A digit too many or too few in a section's frequency leaves a stretch without a value, where a carrier would not
    // be rated at all.
    for (const auto &[low, high] : limit->stretchesWithoutValue()) {
        unread.withoutValue.append(ZFrequency::rangeText(low, high));
    }
    // A section copied and then edited, as for a stricter stretch within a band, is never rated against there.
    for (const auto &[low, high] : limit->contestedStretches())
        unread.contested.append(ZFrequency::rangeText(low, high));
    return limit;
}

/// Why \a limit, read from the file at \a path, cannot rate a level; empty when it can. A level over a limit of 0 or
/// less in a linear unit would be an infinite or a negative ratio, which rates the weakest point as the worst. A unit
/// that is no number would be dBm, and rate levels against a limit of another quantity.
QString refusal(const ZLimitUserdefined &limit, const QString &path, const Unread &unread)
{
    if (!unread.attribute.isEmpty()) {
        return ZLimit::tr("The limit '%1' in the limits file '%2' is left out: it has the attribute %3, which it "
                          "would be read without.")
            .arg(limit.name(), path, unread.attribute);
    }
    if (!unread.unit.isNull()) {
        return ZLimit::tr("The limit '%1' in the limits file '%2' is left out: its unit '%3' is no number of a unit.")
            .arg(limit.name(), path, unread.unit);
    }
    const emu_entry *unit = emu_find(limit.measureUnit());
    if (!unit) {
        return ZLimit::tr("The limit '%1' in the limits file '%2' is left out: its unit %3 does not exist.")
            .arg(limit.name(), path, QString::number(limit.measureUnit()));
    }
    if (const double lowest = limit.lowestValue(); unit->isLinear() && lowest <= 0.0) {
        return ZLimit::tr("The limit '%1' in the limits file '%2' is left out: its value %3 %4 is not above 0.")
            .arg(limit.name(), path, QString::number(lowest), unit->name.toString());
    }
    return {};
}

/// What the reader of the limits file at \a path is to learn of what the reading of \a limit took for another thing
/// than the file writes.
QStringList unreadTexts(const ZLimit &limit, const QString &path, const Unread &unread)
{
    QStringList texts;
    // Of one slip, \a one tells it; of more, \a many tells how many and the first.
    const auto tell = [&](const QStringList &slips, const char *one, const char *many) {
        if (slips.isEmpty())
            return;
        const QString what = slips.size() == 1 ? ZLimit::tr(one).arg(slips.first())
                                               : ZLimit::tr(many).arg(QString::number(slips.size()), slips.first());
        texts << ZLimit::tr("The limit '%1' in the limits file '%2' %3").arg(limit.name(), path, what);
    };
    const auto listOf = [](const QString &slip) { return slip.isNull() ? QStringList() : QStringList(slip); };
    tell(listOf(unread.begin),
         QT_TR_NOOP("has the begin '%1', which is no number of hertz: it begins at 0 Hz, as a limit without a begin "
                    "does."),
         nullptr);
    tell(
        listOf(unread.end),
        QT_TR_NOOP("has the end '%1', which is no number of hertz: it ends at 30 GHz, as a limit without an end does."),
        nullptr);
    tell(listOf(unread.reversed),
         QT_TR_NOOP("begins at %1 Hz, above its end: it is read from its end up to there, the range between the two."),
         nullptr);
    tell(
        unread.frequencies,
        QT_TR_NOOP("leaves out the frequency '%1', which is no number of hertz, and its value: its curve runs on from "
                   "the points beside it."),
        QT_TR_NOOP("leaves out %1 frequencies that are no number of hertz, the first '%2', and their values: its curve "
                   "runs on from the points beside them."));
    tell(unread.values,
         QT_TR_NOOP("leaves out its value '%1', which is no number: its curve runs on from the points beside it."),
         QT_TR_NOOP("leaves out %1 values that are no number, the first '%2': its curve runs on from the points beside "
                    "them."));
    tell(unread.nonFinite,
         QT_TR_NOOP("leaves out its value '%1', which is not finite: its curve runs on from the points beside it."),
         QT_TR_NOOP("leaves out %1 values that are not finite, the first '%2': its curve runs on from the points "
                    "beside them."));
    tell(unread.names, QT_TR_NOOP("leaves out %1: its curve runs on from the points beside it."),
         QT_TR_NOOP("leaves out %1 elements whose names hold a slip, the first %2: its curve runs on from the points "
                    "beside them."));
    tell(unread.withoutValue,
         QT_TR_NOOP("has no value at %1, where no section or level point gives one: nothing there is rated against "
                    "it."),
         QT_TR_NOOP("has no value in %1 stretches, where no section or level point gives one, the first at %2: "
                    "nothing there is rated against it."));
    tell(unread.contested,
         QT_TR_NOOP("has sections that give other values at %1: there the one written first is rated against."),
         QT_TR_NOOP("has sections that give other values in %1 stretches, the first at %2: in each the one written "
                    "first is rated against."));
    tell(unread.lacking, QT_TR_NOOP("has a section without its %1, which it reads as 0."),
         QT_TR_NOOP("has %1 sections without all of their frequencies and values, the first without its %2, which "
                    "it reads as 0."));
    tell(unread.lackingFrequency, QT_TR_NOOP("has a level point of %1 without its frequency, which it places at 0 Hz."),
         QT_TR_NOOP(
             "has %1 level points without their frequency, the first with the value %2, which it places at 0 Hz."));
    tell(unread.reversedSections,
         QT_TR_NOOP("has a section that begins at %1 Hz, above its end: it is read from its end up to there."),
         QT_TR_NOOP("has %1 sections that begin above their end, the first at %2 Hz: each is read from its end up to "
                    "there."));
    if (const int count = int(unread.outsideRange.size())) {
        const QString range = ZFrequency::rangeText(limit.begin(), limit.end());
        //: %1 is the limit, %2 the file, %3 a range such as "80–900 MHz", %4 the limit's range.
        texts << (count == 1
                      ? ZLimit::tr("The limit '%1' in the limits file '%2' has a section at %3 that reaches "
                                   "outside the limit's own range, %4, as where a digit of one of its "
                                   "frequencies was lost: within the range it is rated as written.")
                            .arg(limit.name(), path, unread.outsideRange.first(), range)
                      //: %3 is a number of sections, %4 the limit's range, %5 the first section's.
                      : ZLimit::tr("The limit '%1' in the limits file '%2' has %3 sections that reach outside "
                                   "the limit's own range, %4, the first at %5, as where a digit of one of their "
                                   "frequencies was lost: within the range they are rated as written.")
                            .arg(limit.name(), path, QString::number(count), range, unread.outsideRange.first()));
    }
    // The editor writes its rows in the order of their frequencies; the curve runs through the points in that order.
    tell(listOf(ZFrequency::firstTurnText(unread.levelsAsWritten)),
         QT_TR_NOOP("has level points whose frequencies neither rise nor fall (%1), as where a digit of one of them "
                    "was changed: its curve runs through them in the order of their frequencies, and one may stand at "
                    "another's."),
         nullptr);
    tell(unread.replacedLevels,
         QT_TR_NOOP("has two level points at %1 Hz: the later holds, and the earlier is left out."),
         QT_TR_NOOP("has two level points at each of %1 frequencies, the first %2 Hz: the later of each holds, and "
                    "the earlier are left out."));
    tell(unread.strayTexts,
         QT_TR_NOOP("holds the text '%1' between its elements, which nothing reads, as of an element that lost its "
                    "'<': its curve runs on from the points beside it."),
         QT_TR_NOOP("holds %1 texts between its elements, which nothing reads, the first '%2', as of elements that "
                    "lost their '<': its curve runs on from the points beside them."));
    tell(unread.interpolations,
         QT_TR_NOOP("has the interpolation '%1', which is none of 0, 1 and 2: it is read as if it were missing."),
         QT_TR_NOOP("has %1 interpolations that are none of 0, 1 and 2, the first '%2': they are read as if they were "
                    "missing."));
    return texts;
}

bool fail(const QString &text, QString *error)
{
    qCDebug(lcProcessing, "%s", qUtf8Printable(text));
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ZLimit::readAll(const QString &path, QList<const ZLimit *> &limits, QString *error, QStringList *refused)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("Error while opening limits file '%1': %2").arg(path, file.errorString()), error);

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!ZDomUtil::setContent(document, &file, &message, &line, &column)) {
        return fail(tr("Error while parsing limits file '%1': %2 @ line %3, col %4")
                        .arg(path, message, QString::number(line), QString::number(column)),
                    error);
    }

    const QDomElement root = document.documentElement();
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (const QStringList nearest = ZNameSlip::nearest(element.tagName(), {Tag::Limit});
            refused && !nearest.isEmpty()) {
            refused->append(tr("The limits file '%1' leaves out its element <%2>, a slip of <%3>, and the limit that "
                               "it holds.")
                                .arg(path, element.tagName(), nearest.first()));
        }
    }
    // A point below its limit's end tag, as where that tag was moved above the rows added last, is read by nothing:
    // the limit ran on from the points beside it, another curve, without a word. A file without a limit, as another
    // kind of file given in its place, holds no point of one.
    const QDomNodeList nested = document.elementsByTagName(Tag::Limit);
    for (const QLatin1String tag : {Tag::Section, Tag::Level}) {
        const QDomNodeList points = nested.isEmpty() ? QDomNodeList() : document.elementsByTagName(tag);
        for (int i = 0; refused && i < points.count(); ++i) {
            const QDomElement point = points.at(i).toElement();
            // One inside a limit under a name with a slip is told with that limit.
            if (const QString holder = point.parentNode().nodeName();
                holder == Tag::Limit || !ZNameSlip::nearest(holder, {Tag::Limit}).isEmpty())
                continue;
            const QString where = tag == Tag::Level
                                    ? point.attribute(Attribute::Frequency)
                                    : QStringLiteral("%1–%2").arg(point.attribute(Attribute::BeginFrequency),
                                                                  point.attribute(Attribute::EndFrequency));
            //: %1 is a file, %2 "section" or "level", %3 its frequency or frequencies as written, %4 its line.
            refused->append(tr("The limits file '%1' holds a %2 outside its limits (%3, line %4), which nothing reads, "
                               "as where a limit's end tag was written above it: that limit runs on from the points "
                               "beside it.")
                                .arg(path, tag, where.trimmed(), QString::number(point.lineNumber())));
        }
    }
    for (int i = 0; refused && i < nested.count(); ++i) {
        const QDomElement limit = nested.at(i).toElement();
        if (limit.parentNode() == root)
            continue;
        //: %1 is a file, %2 a limit's name, %3 the element that holds it, %4 its line.
        refused->append(tr("The limits file '%1' holds the limit '%2' inside <%3> (line %4), where nothing reads it: "
                           "it is left out with its points.")
                            .arg(path, limit.attribute(Attribute::Name), limit.parentNode().nodeName(),
                                 QString::number(limit.lineNumber())));
    }
    for (QDomElement element = root.firstChildElement(Tag::Limit); !element.isNull();
         element = element.nextSiblingElement(Tag::Limit)) {
        Unread unread;
        std::unique_ptr<ZLimitUserdefined> limit = readLimit(element, unread);
        const QString reason = refusal(*limit, path, unread);
        // Where a limit that is left out has no value rates nothing either way.
        if (!reason.isEmpty()) {
            unread.withoutValue.clear();
            unread.contested.clear();
        }
        // Of a limit that is left out for its unit or an attribute, only that is told.
        if (refused && unread.unit.isNull() && unread.attribute.isEmpty())
            refused->append(unreadTexts(*limit, path, unread));
        if (reason.isEmpty()) {
            limits.append(limit.release());
        } else {
            qCDebug(lcProcessing, "%s", qUtf8Printable(reason));
            if (refused)
                refused->append(reason);
        }
    }
    return true;
}
