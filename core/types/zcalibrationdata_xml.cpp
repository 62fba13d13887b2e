#include "core/types/zcalibrationdata.h"

#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace {

const QLatin1String ObjectElement("object");
const QLatin1String LevelElement("level");
const QLatin1String LabelAttribute("label");
const QLatin1String FrequencyAttribute("frequency");
const QLatin1String GainAttribute("gain");
const QLatin1String ValueAttribute("value");

constexpr int GainDecimals = 3;
/// Stands for an attribute that a level lacks, in what is told of it.
const QLatin1String NoText("none");
/// Files mark the frequencies that were not measured with this gain or a lower one.
constexpr double MissingGain = -100.0;
constexpr ZFrequency HalfHertz(5, ZFrequency::dHz);

QByteArray toXml(const ZCalibrationData &object)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(ObjectElement);
    writer.writeAttribute(LabelAttribute, object.label());
    for (auto point = object.level().begin(); point != object.level().end(); ++point) {
        writer.writeEmptyElement(LevelElement);
        writer.writeAttribute(FrequencyAttribute, QString::number((point.key() + HalfHertz).wholeHertz()));
        writer.writeAttribute(GainAttribute, QString::number(point.value(), 'f', GainDecimals));
    }
    writer.writeEndElement();
    return xml;
}

std::optional<ZFrequency> readFrequency(const QDomElement &level)
{
    const std::optional<double> hertz = ZNumberText::toFinite(level.attribute(FrequencyAttribute));
    if (!hertz || *hertz < 0)
        return std::nullopt;
    return ZFrequency(*hertz, ZFrequency::Hz);
}

/// The gain of \a level, NaN where its text is no number, and none where it has none.
std::optional<double> readGain(const QDomElement &level, ZCalibrationData::CalibrationType type)
{
    const auto number = [&level](const QString &name) {
        return ZNumberText::toDouble(level.attribute(name)).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    if (level.hasAttribute(GainAttribute))
        return number(GainAttribute);
    if (!level.hasAttribute(ValueAttribute))
        return std::nullopt;

    // For what sits in the signal path, "value" is a loss.
    const bool isLoss = type == ZCalibrationData::Preamplifier || type == ZCalibrationData::Cable
                     || type == ZCalibrationData::Attenuator;
    return isLoss ? -number(ValueAttribute) : number(ValueAttribute);
}

/// The text of the gain of \a level, where the level has one.
QString gainText(const QDomElement &level)
{
    return level.attribute(GainAttribute, level.attribute(ValueAttribute));
}

/// What of an object's points is left out, by the texts that the file gives.
struct Unread
{
    QStringList gains;
    QStringList frequencies;
    QStringList names;
    QStringList replaced;  ///< The frequencies given again with another gain.
    QStringList texts;     ///< Written between the levels, as by a level that lost its '<'.
    QStringList unordered; ///< Where the frequencies, which neither rise nor fall, first turn.
};

/// The first attribute of \a element whose name is a slip of one of \a known, as "'gian', a slip of 'gain'"; empty
/// for none.
QString attributeSlip(const QDomElement &element, const QStringList &known)
{
    const QList<ZNameSlip::Misnamed> misnamed = ZNameSlip::misnamedAttributes(element, known);
    if (misnamed.isEmpty())
        return {};
    return QStringLiteral("'%1', a slip of '%2'")
        .arg(misnamed.first().name, misnamed.first().nearest.join(QLatin1String("' or '")));
}

/// What of \a element, a child of an object, a slip in a name leaves out; empty for none.
QString nameSlip(const QDomElement &element)
{
    if (element.tagName() != LevelElement) {
        const QStringList nearest = ZNameSlip::nearest(element.tagName(), {LevelElement});
        return nearest.isEmpty()
                 ? QString()
                 : QStringLiteral("the element <%1>, a slip of <%2>").arg(element.tagName(), nearest[0]);
    }
    const QString attribute = attributeSlip(element, {FrequencyAttribute, GainAttribute, ValueAttribute});
    return attribute.isEmpty() ? QString() : QStringLiteral("a level with the attribute %1").arg(attribute);
}

/// A gain that is no number, such as one written with a decimal comma, or not finite, is left out rather than taken for
/// 0 dB, and so is a point whose frequency is no number of hertz (1 GHz); their texts go to \a unread.
ZCalibrationData readObject(const QDomElement &element, ZCalibrationData::CalibrationType type, Unread &unread)
{
    ZCalibrationData object;
    object.setLabel(element.attribute(LabelAttribute));
    object.setType(type);
    unread.texts << ZDomUtil::ownTexts(element);
    // A digit changed in a frequency puts its gain among those of others, and the gains around it are drawn from it.
    QList<std::pair<ZFrequency, QString>> written;
    for (QDomElement level = element.firstChildElement(); !level.isNull(); level = level.nextSiblingElement()) {
        // A "frequncy" or a "<Level>" would leave the point out without a word, and a "gian" its gain.
        if (const QString slip = nameSlip(level); !slip.isEmpty()) {
            unread.names.append(slip);
            continue;
        }
        if (level.tagName() != LevelElement)
            continue;
        const std::optional<ZFrequency> frequency = readFrequency(level);
        const std::optional<double> gain = readGain(level, type);
        // A level without its frequency or its gain, as one whose attribute was renamed or deleted by hand, would be
        // left out without a word, its gain drawn from the points beside it.
        if (!frequency)
            unread.frequencies.append(level.hasAttribute(FrequencyAttribute) ? level.attribute(FrequencyAttribute)
                                                                             : NoText);
        else if (!gain)
            unread.gains.append(NoText);
        else if (!std::isfinite(*gain)) // Left out without a word, "nan" took its place from those beside.
            unread.gains.append(gainText(level).trimmed());
        if (!frequency || !gain || !std::isfinite(*gain) || *gain <= MissingGain)
            continue;
        // A row copied and not changed, the later gain taking the place of the earlier.
        if (const auto earlier = object.level().constFind(*frequency);
            earlier != object.level().cend() && *earlier != *gain)
            unread.replaced.append(level.attribute(FrequencyAttribute).trimmed());
        object.addLevel(*frequency, *gain);
        written.append({*frequency, level.attribute(FrequencyAttribute).trimmed()});
    }
    if (const QString turn = ZFrequency::firstTurnText(written); !turn.isEmpty())
        unread.unordered << turn;
    return object;
}

/// The frequencies' texts of the levels that no object reads, as they are not its children: "label: text" for one
/// inside an object, the text alone for one outside every object.
QStringList levelsOutsideObjects(const QDomDocument &document)
{
    QStringList stray;
    const QDomNodeList levels = document.elementsByTagName(LevelElement);
    for (int i = 0, count = levels.count(); i < count; ++i) {
        const QDomElement level = levels.at(i).toElement();
        if (level.parentNode().nodeName() == ObjectElement)
            continue;
        QDomNode object = level.parentNode();
        while (!object.isNull() && object.nodeName() != ObjectElement)
            object = object.parentNode();
        const QString frequency =
            level.hasAttribute(FrequencyAttribute) ? level.attribute(FrequencyAttribute).trimmed() : NoText;
        const QString label = object.toElement().attribute(LabelAttribute);
        stray << (label.isEmpty() ? frequency : QStringLiteral("%1: %2").arg(label, frequency));
    }
    return stray;
}

} // namespace

bool ZCalibrationData::saveAll(const QString &fileName, const QList<ZCalibrationData> &objects)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><calibration>\n";
    for (const ZCalibrationData &object : objects)
        xml += toXml(object);
    xml += "\n</calibration>\n";
    return ZFileUtil::saveAtomically(fileName, xml);
}

namespace {

/// Whether readObject() takes \a child of an object as one of its points, which a saving writes anew.
bool isReadLevel(const QDomNode &child)
{
    const QDomElement level = child.toElement();
    if (level.isNull() || level.tagName() != LevelElement || !nameSlip(level).isEmpty() || !readFrequency(level))
        return false;
    const std::optional<double> gain = readGain(level, ZCalibrationData::Antenna);
    return gain && std::isfinite(*gain) && *gain > MissingGain;
}

/// Gives \a element the points of \a object in place of those it was read with, after what it holds that was not read.
/// A point that a later one of its frequency replaced at the reading, which may have been meant for another, stays too.
void replaceLevels(QDomElement &element, const ZCalibrationData &object)
{
    QList<QDomElement> read;
    for (QDomElement level = element.firstChildElement(); !level.isNull(); level = level.nextSiblingElement()) {
        if (isReadLevel(level))
            read.append(level);
    }
    for (int i = 0; i < read.size(); ++i) {
        const auto replacesIt = [&](const QDomElement &later) {
            return readFrequency(later) == readFrequency(read[i])
                && readGain(later, ZCalibrationData::Antenna) != readGain(read[i], ZCalibrationData::Antenna);
        };
        if (std::none_of(read.begin() + i + 1, read.end(), replacesIt))
            element.removeChild(read[i]);
    }
    QDomDocument document;
    document.setContent(toXml(object));
    for (QDomElement level = document.documentElement().firstChildElement(LevelElement); !level.isNull();
         level = level.nextSiblingElement(LevelElement))
        element.appendChild(element.ownerDocument().importNode(level, true));
}

/// Replaces each character of \a node and below that XML cannot hold by U+FFFD. Left out, as the writer leaves it,
/// a control character inside a frequency kept as it stands ("2499\x0200") would make it one that is read. A table's
/// label goes without it, as saveAll() writes it.
void markForbiddenCharacters(QDomNode node)
{
    const auto marked = [](const QString &text) {
        return ZDomUtil::withoutForbiddenCharacters(text, QChar::ReplacementCharacter);
    };
    if (node.isElement()) {
        QDomElement element = node.toElement();
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            QDomAttr attribute = attributes.item(i).toAttr();
            if (element.tagName() != ObjectElement || attribute.name() != LabelAttribute)
                attribute.setValue(marked(attribute.value()));
        }
    } else if (node.isCharacterData()) {
        QDomCharacterData data = node.toCharacterData();
        data.setData(marked(data.data()));
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        markForbiddenCharacters(child);
}

} // namespace

bool ZCalibrationData::saveOver(const QString &fileName, const QList<ZCalibrationData> &objects,
                                const QMap<QString, QString> &renamed)
{
    QDomDocument document;
    if (!QFileInfo::exists(fileName) || !ZDomUtil::readFile(document, fileName) || document.documentElement().isNull())
        return saveAll(fileName, objects);

    // The objects of one label are matched in the order in which the file holds them.
    QList<ZCalibrationData> left = objects;
    const auto take = [&left](const QString &label) -> std::optional<ZCalibrationData> {
        for (int i = 0; i < left.size(); ++i) {
            if (left.at(i).label() == label)
                return left.takeAt(i);
        }
        return std::nullopt;
    };
    const QDomNodeList found = document.elementsByTagName(ObjectElement);
    QList<QDomElement> elements;
    for (int i = 0, count = found.count(); i < count; ++i)
        elements.append(found.at(i).toElement());
    QMap<QString, QString> renaming = renamed;
    for (QDomElement &element : elements) {
        QString label = element.attribute(LabelAttribute);
        // An object without a label is none that was read, as one whose label has a slip.
        if (label.isEmpty())
            continue;
        // Only the first element of the old label is the one renamed; the file may give a label to two.
        if (const auto name = renaming.find(label); name != renaming.end()) {
            label = name.value();
            renaming.erase(name);
            element.setAttribute(LabelAttribute, label);
        }
        if (const std::optional<ZCalibrationData> object = take(label))
            replaceLevels(element, *object);
        else
            element.parentNode().removeChild(element);
    }
    markForbiddenCharacters(document);
    QDomElement root = document.documentElement();
    for (const ZCalibrationData &object : qAsConst(left)) {
        QDomDocument added;
        added.setContent(toXml(object));
        root.appendChild(document.importNode(added.documentElement(), true));
    }
    // Written as UTF-8, as saveAll() writes: the declaration that the file had may name another encoding, or none
    // that can be written again.
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isProcessingInstruction() && child.nodeName() == QLatin1String("xml")) {
            document.removeChild(child);
            break;
        }
    }
    return ZFileUtil::saveAtomically(fileName,
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + ZDomUtil::toXml(document, -1));
}

bool ZCalibrationData::serialize(QIODevice *device) const
{
    return device && ZFileUtil::writeAll(*device, toXml(*this));
}

bool ZCalibrationData::readAll(const QString &fileName, QList<ZCalibrationData> &objects, CalibrationType type,
                               QStringList *unread, QStringList *unreadFrequencies, QStringList *unreadNames,
                               QStringList *replaced, QString *error, QStringList *strayTexts, QStringList *strayLevels,
                               QStringList *unordered)
{
    QDomDocument document;
    if (!ZDomUtil::readFile(document, fileName, error))
        return false;

    const QDomNodeList elements = document.elementsByTagName(ObjectElement);
    for (int i = 0, count = elements.count(); i < count; ++i) {
        Unread unreadHere;
        const QDomElement element = elements.at(i).toElement();
        const ZCalibrationData object = readObject(element, type, unreadHere);
        if (object.label().isEmpty()) {
            // Without its label the whole table would be gone without a word.
            if (const QString slip = attributeSlip(element, {LabelAttribute}); unreadNames && !slip.isEmpty())
                unreadNames->append(QStringLiteral("an object with the attribute %1").arg(slip));
            continue;
        }
        objects.append(object);
        const auto tell = [&object](const QStringList &texts, QStringList *list) {
            for (const QString &text : texts) {
                if (list)
                    list->append(QStringLiteral("%1: %2").arg(object.label(), text));
            }
        };
        tell(unreadHere.gains, unread);
        tell(unreadHere.frequencies, unreadFrequencies);
        tell(unreadHere.names, unreadNames);
        tell(unreadHere.replaced, replaced);
        tell(unreadHere.texts, strayTexts);
        tell(unreadHere.unordered, unordered);
    }
    if (strayLevels)
        *strayLevels << levelsOutsideObjects(document);
    return true;
}
