#include "report/ztrtobject.h"

#include "core/types/zunits.h"
#include "core/util/zdomutil.h"
#include "core/util/znameslip.h"
#include "core/util/znumbertext.h"
#include "data/registry/zdatamanager.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

/// The children in which an element keeps its settings.
constexpr const char *SettingTags[] = {"list", "options", "scaling"};

/// What a link begins with when it is not relative to the report.
constexpr const char *NonLocalPrefixes[] = {"ftp:/", "http:/", "https:/", "mailto:", "data:", "#", "/"};

bool isLocalFile(const QString &link)
{
    const auto beginsWith = [&link](const char *prefix) { return link.startsWith(QLatin1String(prefix)); };
    return !link.isEmpty() && std::none_of(std::begin(NonLocalPrefixes), std::end(NonLocalPrefixes), beginsWith);
}

} // namespace

ZTrtObject::ZTrtObject(QObject *parent)
    : QObject(parent)
{
}

void ZTrtObject::reset()
{
    m_tokens.clear();
    m_settingTokens.clear();
    const auto elements = findChildren<ZTrtObject *>(QString(), Qt::FindDirectChildrenOnly);
    for (ZTrtObject *element : elements)
        element->reset();
}

const QRegularExpression &ZTrtObject::variableToken()
{
    static const QRegularExpression token(QStringLiteral("(?:%([A-Z]+[A-Z_1-9]*[A-Z1-9]+#?)%)"));
    return token;
}

QStringList ZTrtObject::findVariableTokens(const QString &text)
{
    QStringList names;
    for (auto matches = variableToken().globalMatch(text); matches.hasNext();)
        names.append(matches.next().captured(1));
    names.removeDuplicates();
    return names;
}

bool ZTrtObject::testBoolean(const QDomElement &element, const QString &attribute, bool defaultValue)
{
    if (!element.hasAttribute(attribute))
        return defaultValue;

    const QString text = element.attribute(attribute).toLower();
    return text.toLongLong() > 0 || text == QLatin1String("true") || text == QLatin1String("on")
        || text == QLatin1String("yes");
}

double ZTrtObject::numericOrAuto(const QDomElement &element, const QString &attribute, double autoValue,
                                 double defaultValue, const QString &autoText)
{
    if (!element.hasAttribute(attribute))
        return defaultValue;

    const QString text = element.attribute(attribute);
    return text.toLower() == autoText ? autoValue : ZNumberText::toFinite(text).value_or(defaultValue);
}

int ZTrtObject::boundedInteger(const QDomElement &element, const QString &attribute, int defaultValue, int minimum,
                               int maximum)
{
    const std::optional<double> number = ZNumberText::toFinite(element.attribute(attribute));
    return number ? int(std::clamp<double>(*number, minimum, maximum)) : defaultValue;
}

QStringList ZTrtObject::fractionNotices(const QDomElement &element, const QString &attribute, int minimum, int maximum)
{
    const QString text = element.attribute(attribute);
    if (!findVariableTokens(text).isEmpty())
        return {};
    const std::optional<double> number = ZNumberText::toFinite(text);
    if (!number || std::trunc(*number) == *number || *number < minimum || *number > maximum)
        return {};
    //: %1 is an attribute, %2 its text in the template, %3 the element that has it, %4 the whole number taken.
    return {tr("The %1 \"%2\" of the %3 is no whole number: %4 is taken in its place.")
                .arg(attribute, text, element.tagName(), QString::number(boundedInteger(element, attribute, 0)))};
}

bool ZTrtObject::isBooleanText(const QString &text)
{
    static const QStringList words = {QStringLiteral("true"),  QStringLiteral("on"),  QStringLiteral("yes"),
                                      QStringLiteral("false"), QStringLiteral("off"), QStringLiteral("no")};
    bool isNumber = false;
    text.toLongLong(&isNumber);
    return isNumber || words.contains(text.toLower());
}

std::optional<QString> ZTrtObject::flagSlipOf(const QDomElement &element, const QString &attribute)
{
    if (!element.hasAttribute(attribute))
        return std::nullopt;
    const QString text = element.attribute(attribute);
    if (!findVariableTokens(text).isEmpty() || isBooleanText(text))
        return std::nullopt;
    return text;
}

QStringList ZTrtObject::nearestTags(const QString &tag, const QStringList &known)
{
    return ZNameSlip::nearest(tag, known);
}

QStringList ZTrtObject::childSlipNotices(const QDomElement &element, const QStringList &known)
{
    // The parts of a template that have one place, by it: one written a level too high or too low, as a marker
    // without its marker page or a page inside another, is left out where it stands.
    static const QHash<QString, QString> homes = [] {
        QHash<QString, QString> places = {
            {QStringLiteral("marker"), tr("a markerpage")},
            {QStringLiteral("markerpage"), tr("a spectrumpage")},
            {QStringLiteral("trace"), tr("a spectrumpage or channelpowerpage")},
            {QStringLiteral("limit"), tr("a limitpage")},
            {QStringLiteral("check"), tr("a limit")},
            {QStringLiteral("list"), tr("a limit")},
            {QStringLiteral("field"), tr("a header or footer")},
            {QStringLiteral("content"), tr("a titlepage or custompage")},
        };
        for (const char *tag : {"variable", "head", "header", "footer", "titlepage", "custompage", "spectrumpage",
                                "waterfallpage", "histogrampage", "daylogpage", "channelpowerpage", "limitpage"})
            places.insert(QLatin1String(tag), tr("the template's root, trt"));
        return places;
    }();
    // The parts that an element reads once: a second one, as a copy meant to replace the first, changes nothing.
    static const QStringList readOnce = {
        QStringLiteral("title"),      QStringLiteral("scaling"), QStringLiteral("options"), QStringLiteral("list"),
        QStringLiteral("markerpage"), QStringLiteral("content"), QStringLiteral("pretext"), QStringLiteral("posttext")};
    // The parts that read their attributes alone: "<trace>avg</trace>" would draw the maximum under its legend.
    static const QStringList attributesOnly = {QStringLiteral("trace"),   QStringLiteral("scaling"),
                                               QStringLiteral("options"), QStringLiteral("list"),
                                               QStringLiteral("check"),   QStringLiteral("limit")};
    // The parts that hold no parts of their own: one written inside them, as where a part's end tag was moved below
    // the next part ("<scaling …><title>…</title></scaling>"), is read by nobody, and the title was lost unsaid. A
    // trace, check, marker, limit or field is read wherever it stands below the part that reads it.
    static const QStringList withoutParts = {QStringLiteral("trace"),   QStringLiteral("scaling"),
                                             QStringLiteral("options"), QStringLiteral("check"),
                                             QStringLiteral("list"),    QStringLiteral("marker")};
    static const QStringList readAtAnyDepth = {QStringLiteral("trace"), QStringLiteral("check"),
                                               QStringLiteral("marker"), QStringLiteral("limit"),
                                               QStringLiteral("field")};
    QMap<int, int> repeats; // By the place in readOnce.
    QStringList notices;
    // A part written without its '<', as "trace type="avg"/>", is text of the part that holds it, which reads none:
    // the average would be missing from the picture without a word. The text of a part that reads its attributes
    // alone is told where that part is read.
    if (const QString text = ZDomUtil::ownText(element);
        !text.isEmpty() && !attributesOnly.contains(element.tagName())) {
        //: %1 is the text inside an element of the template, %2 the element.
        notices << tr("The text \"%1\" in the element %2 is not read, only the parts inside it are: a part that lost "
                      "its '<' is left out so.")
                       .arg(text, element.tagName());
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (const int once = readOnce.indexOf(child.tagName()); once >= 0 && known.contains(child.tagName()))
            ++repeats[once];
        if (known.contains(child.tagName()) && attributesOnly.contains(child.tagName())) {
            if (const QString text = ZDomUtil::ownText(child); !text.isEmpty()) {
                //: %1 is the text inside an element of the template, %2 the element.
                notices << tr("The text \"%1\" in the element %2 is not read, only its attributes are.")
                               .arg(text, child.tagName());
            }
        }
        if (known.contains(child.tagName()) && withoutParts.contains(child.tagName())) {
            for (QDomElement part = child.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
                if (known.contains(part.tagName()) && readAtAnyDepth.contains(part.tagName()))
                    continue;
                //: %1 is an element of the template, %2 the element that holds it, such as "scaling".
                notices << tr("The element %1 inside the %2 is not read, as a %2 holds no parts: the report leaves it "
                              "out.")
                               .arg(part.tagName(), child.tagName());
            }
        }
        if (const auto home = homes.constFind(child.tagName());
            home != homes.cend() && !known.contains(child.tagName())) {
            //: %1 is an element of the template, %2 the element or elements that it belongs in, such as "a limit".
            notices
                << tr("The element %1 belongs in %2, and the report leaves it out here.").arg(child.tagName(), *home);
            continue;
        }
        const QStringList nearest = nearestTags(child.tagName(), known);
        if (!nearest.isEmpty()) {
            notices << tr("The element %1 is not known here, and the report leaves it out; the nearest that is known "
                          "is %2.")
                           .arg(child.tagName(), nearest.join(tr(" or ")));
        }
    }
    for (auto repeat = repeats.cbegin(); repeat != repeats.cend(); ++repeat) {
        if (repeat.value() < 2)
            continue;
        const QString &tag = readOnce.at(repeat.key());
        notices << (repeat.value() == 2
                        //: %1 is an element of the template, such as "scaling".
                        ? tr("The element %1 is written twice here: the report reads the first and leaves out the "
                             "other.")
                              .arg(tag)
                        //: %1 is an element of the template, %2 how many times it is written.
                        : tr("The element %1 is written %2 times here: the report reads the first and leaves out the "
                             "others.")
                              .arg(tag)
                              .arg(repeat.value()));
    }
    return notices;
}

QStringList ZTrtObject::attributeSlipNotices(const QDomElement &element, const QStringList &known)
{
    QStringList notices;
    for (const auto &[name, nearest] : ZNameSlip::misnamedAttributes(element, known)) {
        //: %1 is the attribute, %2 the element that has it, %3 the nearest attribute that is known.
        notices << tr("The attribute %1 of the %2 is not known here: what it was meant to set takes its default. The "
                      "nearest that is known is %3.")
                       .arg(name, element.tagName(), nearest.join(tr(" or ")));
    }
    return notices;
}

bool ZTrtObject::isNumberText(const QString &text)
{
    return ZNumberText::toFinite(text).has_value();
}

bool ZTrtObject::isScalingModeText(const QString &text)
{
    return text.startsWith(QLatin1String("log")) || text.toLower() == QLatin1String("linear");
}

const emu_entry *ZTrtObject::unitAttribute(const QDomElement &element)
{
    return emu_find(boundedInteger(element, QStringLiteral("unit"), ZUnit::Invalid));
}

const emsi_unit *ZTrtObject::prefixForScale(double scale)
{
    // By exponents, since a computed power of ten can fall just short of the threshold.
    for (const emsi_unit &prefix : EMSI_TABLE_UNIT) {
        if (prefix.enabled && scale >= scaleForPrefix(prefix))
            return &prefix;
    }
    return nullptr;
}

int ZTrtObject::scaleForPrefix(const emsi_unit &prefix)
{
    return int(std::lround(std::log10(prefix.scale))) + 1;
}

bool ZTrtObject::selectsPrefix(int scale)
{
    constexpr int ScalesOfAPrefix = 3;
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (const emsi_unit &prefix : EMSI_TABLE_UNIT) {
        if (prefix.enabled) {
            lowest = std::min(lowest, scaleForPrefix(prefix));
            highest = std::max(highest, scaleForPrefix(prefix) + ScalesOfAPrefix - 1);
        }
    }
    return scale >= lowest && scale <= highest;
}

QStringList ZTrtObject::findExternalLinks(const QDomNode &node, QStringList tagNames, QStringList attributeNames)
{
    if (tagNames.isEmpty())
        tagNames << QStringLiteral("img") << QStringLiteral("a") << QStringLiteral("link") << QStringLiteral("script");
    if (attributeNames.isEmpty())
        attributeNames << QStringLiteral("src") << QStringLiteral("href");

    QStringList links;
    if (const QDomElement element = node.toElement(); !element.isNull() && tagNames.contains(element.tagName())) {
        for (const QString &attribute : std::as_const(attributeNames)) {
            if (const QString link = element.attribute(attribute); isLocalFile(link))
                links.append(link);
        }
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        links += findExternalLinks(child, tagNames, attributeNames);
    return links;
}

QList<QDomElement> ZTrtObject::findElements(const QDomElement &element, const QString &tag)
{
    return ZDomUtil::descendants(element, tag);
}

void ZTrtObject::clearDomElement(QDomElement element)
{
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
}

ZTrtObject::Attributes ZTrtObject::tokenAttributes(const QDomElement &element)
{
    Attributes tokens;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.size(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (!findVariableTokens(attribute.value()).isEmpty())
            tokens.insert(attribute.name(), attribute.value());
    }
    return tokens;
}

void ZTrtObject::setAttributes(QDomElement element, const Attributes &attributes)
{
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        element.setAttribute(it.key(), it.value());
}

void ZTrtObject::setAttributeUnlessEmpty(QDomElement element, const QString &attribute, const QString &text)
{
    if (!text.isEmpty())
        element.setAttribute(attribute, text);
}

void ZTrtObject::readChild(ZTrtObject &child, const QDomElement &source)
{
    child.setTemplate(source);
    child.m_foundInMarkup = keepsAsMarkup(source);
}

void ZTrtObject::writeChild(ZTrtObject &child, const QDomElement &parent, const QString &tag)
{
    if (!child.m_foundInMarkup)
        child.rewriteTemplateNode(ZDomUtil::appendElement(parent, tag));
}

bool ZTrtObject::keepsAsMarkup(const QDomElement & /*descendant*/) const
{
    return false;
}

void ZTrtObject::rememberTokens(const QDomElement &element)
{
    m_tokens = tokenAttributes(element);
    for (const char *name : SettingTags) {
        const QString tag = QLatin1String(name);
        m_settingTokens.insert(tag, tokenAttributes(element.firstChildElement(tag)));
    }
}

QDomElement ZTrtObject::restoreTokens(const QDomElement &element) const
{
    setAttributes(element, m_tokens);
    for (auto it = m_settingTokens.begin(); it != m_settingTokens.end(); ++it)
        setAttributes(element.firstChildElement(it.key()), it.value());
    return element;
}

QString ZTrtObject::nearestChannelPlanText(const QString &name)
{
    const QStringList nearest = ZDataManager::instance()->channelInfoNamesNear(name);
    if (nearest.isEmpty())
        return {};
    //: %1 is a channel plan or plans, such as "GSM 900".
    return tr(" The nearest that is known is \"%1\".").arg(nearest.join(QLatin1String("\" or \"")));
}

QString ZTrtObject::nearestLimitText(const QString &name)
{
    const QStringList nearest = ZNameSlip::nearest(name, ZDataManager::instance()->getLimitNames());
    if (nearest.isEmpty())
        return {};
    //: %1 is a limit or limits, such as "ICNIRP 2010 Population E-Field".
    return tr(" The nearest that is known is \"%1\".").arg(nearest.join(QLatin1String("\" or \"")));
}

#include "moc_ztrtobject.cpp"
