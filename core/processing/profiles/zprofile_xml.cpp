#include "core/processing/profiles/zprofile_p.h"
#include "core/util/zdomutil.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"
#include "core/zmarviloxlogging_p.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <limits>
#include <optional>

using ZDomUtil::appendText;
using ZDomUtil::descendants;

namespace {

using Tag = ZProfile::Tag;
using Attribute = ZProfile::Attribute;
using Value = ZProfile::Value;

constexpr int SettingDecimals = 6;

struct FamilyName
{
    const char *name;
    MarviloxDeviceType type;
};

/// Of several names in one text, the one that comes later here holds.
constexpr FamilyName FamilyNames[] = {
    {Value::dev_nf, MarviloxDeviceType::NF},
    {Value::dev_hf, MarviloxDeviceType::HF},
    {Value::dev_v5, MarviloxDeviceType::V5},
    {Value::dev_all, MarviloxDeviceType::Any},
};

MarviloxDeviceType familyNamedIn(const QString &text)
{
    auto type = MarviloxDeviceType::Unknown;
    for (const FamilyName &family : FamilyNames) {
        if (text.contains(family.name, Qt::CaseInsensitive))
            type = family.type;
    }
    return type;
}

void readIdentity(const QDomElement &element, ZProfilePrivate &profile)
{
    if (element.tagName() == Tag::profile) {
        const QDomElement group = element.firstChildElement(Tag::group);
        profile.id = element.attribute(Attribute::id, Value::def_id);
        profile.groupId = group.text();
        if (group.attribute(Attribute::hide) == Value::hide_enabled)
            profile.flags |= ZProfile::Hidden;
    } else {
        const QDomElement parent = element.parentNode().toElement();
        const QDomElement group = parent.firstChildElement(Tag::group);
        const QString parentId = parent.attribute(Attribute::id, Value::def_id);
        profile.id = parentId + QLatin1Char(':') + element.tagName();
        profile.groupId = group.isNull() ? parentId : group.text();
    }

    if (profile.id == profile.groupId) {
        qCWarning(lcProcessing, "Profile %s has itself as group, ignoring inheritance", qUtf8Printable(profile.id));
        profile.groupId.clear();
    }
}

/// A file may have been written with a decimal comma. "nan" and "inf" count as no number, so that they are never
/// sent to a device, and neither does a value too large for a float.
std::optional<float> toSettingValue(const QString &text)
{
    const std::optional<double> value = ZNumberText::toFiniteWithAnyDecimalMark(text);
    if (!value || std::abs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

void readSettings(const QDomElement &element, ZProfilePrivate &profile)
{
    for (const QDomElement &setting : descendants(element, Tag::setting)) {
        const QString name = setting.attribute(Attribute::varname);
        if (name.isEmpty()) {
            qCWarning(lcProcessing, "setting without variable name in profile %s!", qUtf8Printable(profile.id));
            profile.slips << ZProfile::tr("its setting \"%1\" names no variable and is left out, so the analyser "
                                          "keeps its own")
                                 .arg(setting.text());
        } else if (const std::optional<float> value = toSettingValue(setting.text())) {
            // A line copied and then edited leaves the analyser with whichever of the two comes last.
            if (const auto written = profile.settings.constFind(name);
                written != profile.settings.cend() && written.value() != *value) {
                profile.slips << ZProfile::tr("its setting %1 is written more than once, with other values: the last, "
                                              "\"%2\", is applied")
                                     .arg(name, setting.text().trimmed());
            }
            profile.settings.insert(name, *value);
        } else {
            // Left out, the device keeps its own value; a 0 could be far from what was meant.
            const QString origin = profile.source.isEmpty() ? profile.id : profile.source;
            qCWarning(lcProcessing, "%s: the setting %s is left out, as \"%s\" is no number", qUtf8Printable(origin),
                      qUtf8Printable(name), qUtf8Printable(setting.text()));
            profile.slips << ZProfile::tr("its setting %1 \"%2\" is no number and is left out, so the analyser keeps "
                                          "its own")
                                 .arg(name, setting.text());
        }
    }
}

void readTexts(const QDomElement &element, const QString &tag, ZProfilePrivate::Texts &texts)
{
    for (const QDomElement &text : descendants(element, tag))
        texts.insert(text.attribute(Attribute::lang, Value::def_lang), text.text());
}

void appendFamily(QDomElement &parent, MarviloxDeviceType type)
{
    // "all" is only read: a profile without the element fits every analyser too.
    for (const FamilyName &family : FamilyNames) {
        if (family.type == type && type != MarviloxDeviceType::Any)
            appendText(parent, Tag::device, family.name);
    }
}

void appendTexts(QDomElement &parent, const QString &tag, const ZProfilePrivate::Texts &texts)
{
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        QDomElement child = appendText(parent, tag, text.value());
        if (!text.key().isEmpty() && text.key() != Value::def_lang)
            child.setAttribute(Attribute::lang, text.key());
    }
}

void appendFrequency(QDomElement &parent, const QString &tag, const ZFrequency &frequency)
{
    if (!frequency.isNull())
        appendText(parent, tag, frequency.formatString(QStringLiteral("%1 %2")));
}

/// By name, so that saving the same profile twice gives the same file.
QMap<QString, QString> sortedAttributes(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QMap<QString, QString> sorted;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        sorted.insert(attribute.nodeName(), attribute.nodeValue());
    }
    return sorted;
}

/// Whether \a child of a profile's element holds what the reading leaves out: a setting that is no number or names no
/// variable, a family that is none, an element that nothing reads (a "<Begin>", a plan's part outside its overlay)
/// and a comment. An element that groups settings, as "<advanced>", is read: its settings are written in its place.
bool isLeftOut(const QDomNode &child)
{
    if (child.isComment())
        return true;
    const QDomElement element = child.toElement();
    if (element.isNull())
        return false;
    const QString tag = element.tagName();
    if (tag == QLatin1String(Tag::setting))
        return element.attribute(Attribute::varname).isEmpty() || !toSettingValue(element.text());
    if (tag == QLatin1String(Tag::device))
        return familyNamedIn(element.text()) == MarviloxDeviceType::Unknown && !element.text().trimmed().isEmpty();
    static const QStringList read = {Tag::group, Tag::label, Tag::begin, Tag::end, Tag::display, Tag::desc};
    return !read.contains(tag) && descendants(element, Tag::setting).isEmpty();
}

template <typename Predicate>
bool hasChild(const QDomElement &element, Predicate predicate)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (predicate(child))
            return true;
    }
    return false;
}

} // namespace

QDomDocument ZProfilePrivate::toDocument(Form form) const
{
    QDomDocument result;
    QDomElement root = result.createElement(Tag::profile);
    result.appendChild(root);
    root.setAttribute(Attribute::id, id);

    if (!groupId.isEmpty()) {
        QDomElement group = appendText(root, Tag::group, groupId);
        if (hasFlag(ZProfile::Hidden))
            group.setAttribute(Attribute::hide, Value::hide_enabled);
        else if (form == Form::Dom)
            group.setAttribute(Attribute::hide, Value::hide_disabled);
    }
    appendFamily(root, validDevice);
    appendTexts(root, Tag::label, labels);
    appendTexts(root, Tag::desc, descriptions);
    appendFrequency(root, Tag::begin, begin);
    appendFrequency(root, Tag::end, end);
    for (auto setting = settings.cbegin(); setting != settings.cend(); ++setting) {
        appendText(root, Tag::setting, QString::number(setting.value(), 'f', SettingDecimals))
            .setAttribute(Attribute::varname, setting.key());
    }
    if (!channelData.isNull())
        root.appendChild(result.importNode(channelData, true));
    // What the reading left out stays as it was written, to be mended, and to be told again when it is read.
    if (element.tagName() == QLatin1String(Tag::profile)) {
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (isLeftOut(child))
                root.appendChild(result.importNode(child, true));
        }
    }
    return result;
}

void ZProfile::parseXml(const QDomElement &element)
{
    readIdentity(element, *d);
    readSettings(element, *d);
    readTexts(element, Tag::label, d->labels);
    readTexts(element, Tag::desc, d->descriptions);

    const auto readFrequency = [this, &element](const char *tag, ZFrequency &frequency) {
        const QDomElement bound = element.firstChildElement(tag);
        if (bound.isNull())
            return;
        frequency = ZFrequency(bound.text());
        if (!ZFrequency::isPlainText(bound.text()) && frequency.isNull()) {
            // Read as 0 Hz, it names no bound at all: the band is not sent, and the analyser keeps its own.
            d->slips << tr("its %1 \"%2\" is no plain frequency and is left out, so the analyser keeps its own")
                            .arg(QLatin1String(tag), bound.text());
        } else if (!ZFrequency::isPlainText(bound.text())) {
            d->slips << tr("its %1 \"%2\" is no plain frequency and is read as %3")
                            .arg(QLatin1String(tag), bound.text(), frequency.formatString(QStringLiteral("%1 %2")));
        } else if (frequency < ZFrequency()) {
            // A sign too many: the analyser would be set to a frequency that it has not.
            d->slips << tr("its %1 \"%2\" lies below 0 Hz").arg(QLatin1String(tag), bound.text().trimmed());
        }
        // A line copied and then edited below the first sets the analyser to the first, which the copy may not be.
        if (const QDomElement again = bound.nextSiblingElement(tag);
            !again.isNull() && ZFrequency(again.text()) != frequency) {
            d->slips << tr("its %1 is written more than once, with other frequencies: the first, \"%2\", is read")
                            .arg(QLatin1String(tag), bound.text().trimmed());
        }
    };
    readFrequency(Tag::begin, d->begin);
    readFrequency(Tag::end, d->end);
    // A digit lost from the end ("96 MHz" for "965 MHz") puts the whole band, and its plan, elsewhere.
    if (!d->begin.isNull() && !d->end.isNull() && d->end < d->begin) {
        d->slips << tr("its end %1 lies below its begin %2, and its band is read from the one up to the other")
                        .arg(d->end.formatString(QStringLiteral("%1 %2")),
                             d->begin.formatString(QStringLiteral("%1 %2")));
    }
    if (const QDomElement device = element.firstChildElement(Tag::device); !device.isNull()) {
        d->validDevice = familyNamedIn(device.text());
        // Taken for every family, the settings of one would go to the analysers of the others.
        if (d->validDevice == MarviloxDeviceType::Unknown && !device.text().trimmed().isEmpty()) {
            d->slips << tr("its %1 \"%2\" names no family of analysers and is read as one for all")
                            .arg(QLatin1String(Tag::device), device.text());
        }
    }
    if (const QDomElement overlay = element.firstChildElement(Tag::display); !overlay.isNull()) {
        // Its end's line deleted, the band reaches nowhere, and the bar of the whole plan was gone without a word.
        const auto isRange = [](const QDomElement &child) {
            return child.tagName().toLower() == QLatin1String("range");
        };
        const auto isEnd = [](const QDomElement &child) {
            return child.tagName().toLower() == QLatin1String(Tag::end);
        };
        if (!d->begin.isNull() && element.firstChildElement(Tag::end).isNull() && !hasChild(overlay, isEnd)
            && hasChild(overlay, isRange)) {
            d->slips << tr("its begin is written but no end, so the analyser keeps its own, and the band of its "
                           "channel plan is drawn nowhere");
        }
        QDomDocument copy;
        d->keepChannelData(copy.appendChild(copy.importNode(overlay, true)).toElement());
    }
    // A "<Begin>" would leave the analyser's own start in place without a word.
    static const QStringList tags = {Tag::group, Tag::setting, Tag::label,   Tag::begin,
                                     Tag::end,   Tag::device,  Tag::display, Tag::desc};
    // The parts of a channel plan, written outside its overlay as where the overlay's end tag was moved above them: a
    // range so written took its band and its channels from the plan without a word.
    static const QStringList planParts = {QStringLiteral("range"), QStringLiteral("channels"), QStringLiteral("color"),
                                          QStringLiteral("comment"), QStringLiteral("mirror")};
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (planParts.contains(child.tagName().toLower())) {
            d->slips << tr("its element <%1> belongs in <%2> and is left out with what it holds")
                            .arg(child.tagName(), QLatin1String(Tag::display));
        } else if (const QStringList nearest = ZNameSlip::nearest(child.tagName(), tags); !nearest.isEmpty()) {
            d->slips << tr("its element <%1> is none that it reads and is left out; the nearest is <%2>")
                            .arg(child.tagName(), nearest.join(QLatin1String("> or <")));
        }
    }
}

QDomElement ZProfile::toElement() const
{
    return isModified() ? d->toDocument(ZProfilePrivate::Form::Dom).documentElement() : d->element;
}

void ZProfile::writeElement(QXmlStreamWriter &writer, const QDomElement &element)
{
    // A character that XML cannot hold, as a control character in a label read from a file, is written as U+FFFD, to
    // be seen and mended: the writer would fail on it, and the profile could never be saved again. Left out, it could
    // leave an id empty.
    const auto withoutForbiddenCharacters = [](const QString &text) {
        return ZDomUtil::withoutForbiddenCharacters(text, QChar::ReplacementCharacter);
    };
    writer.writeStartElement(element.tagName());
    const QMap<QString, QString> attributes = sortedAttributes(element);
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute)
        writer.writeAttribute(attribute.key(), withoutForbiddenCharacters(attribute.value()));

    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            writeElement(writer, child.toElement());
        else if (child.isComment())
            writer.writeComment(withoutForbiddenCharacters(child.nodeValue()));
        else if (child.isText() || child.isCDATASection())
            writer.writeCharacters(withoutForbiddenCharacters(child.nodeValue()));
    }
    writer.writeEndElement();
}
