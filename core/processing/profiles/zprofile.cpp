/*
 * Holds a profile's values in a private object and tracks whether they still match what was read.
 * The constructors that read XML copy the element into a document of the profile's own, and
 * parseXml() then takes the values from that copy, so the caller's document is not needed
 * afterwards. Setters such as setBegin() compare first, then raise the Modified flag and store the
 * value; renaming and setFlags() leave that mark to the caller. A channel overlay is compared as a
 * tree, by helpers that call one another down to the leaves.
 */
#include "core/processing/profiles/zprofile_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/util/zdomutil.h"

#include <QRegularExpression>

#include <algorithm>
#include <list>

namespace {

/// What updateSetting() takes a missing setting to be.
constexpr float MissingSetting = -999.0f;

QString languageKey(const QString &language)
{
    return language.isEmpty() ? ZProfile::Value::def_lang : language;
}

void logChange(const QString &from, const QString &to)
{
    qCDebug(lcProcessing, "%s -> %s", qUtf8Printable(from), qUtf8Printable(to));
}

/// Whether two texts differ at most in letter case, surrounding blanks and decimals that are all zero.
bool textEqual(const QString &a, const QString &b)
{
    // The lookahead spares decimals that carry a value: "10.00 MHz" loses its ".00" and equals "10
    // mhz", while "1.05" stays whole because a digit follows the zero. "1.50" stays as well, so it
    // differs from "1.5".
    static const QRegularExpression zeroDecimals(QStringLiteral("\\.0+(?!\\d)"));
    const auto normalized = [](const QString &text) { return text.toLower().trimmed().remove(zeroDecimals); };
    return a == b || normalized(a) == normalized(b);
}

bool attributesEqual(const QDomElement &a, const QDomElement &b)
{
    const QString label = QStringLiteral("label");
    const QDomNamedNodeMap attributes = a.attributes();
    if (!textEqual(a.attribute(label), b.attribute(label)) || attributes.count() != b.attributes().count())
        return false;

    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        // Another colour value is no change, but a colour added or removed is one, as the
        // attribute counts compared above then differ.
        if (name == QLatin1String("color"))
            continue;
        if (!b.hasAttribute(name) || b.attribute(name).compare(attribute.value(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool nodeEqual(const QDomNode &a, const QDomNode &b);

/// Whether every child has an equal partner, in whatever order.
bool childrenEqual(const QDomNode &a, const QDomNode &b)
{
    // A partner is struck off once it is used, so duplicates must occur equally often: children x,
    // x do not match x, y, because the second x finds only y left.
    std::list<QDomNode> unmatched;
    for (QDomNode child = b.firstChild(); !child.isNull(); child = child.nextSibling())
        unmatched.push_back(child);

    for (QDomNode child = a.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const auto partner = std::find_if(unmatched.cbegin(), unmatched.cend(),
                                          [&](const QDomNode &other) { return nodeEqual(child, other); });
        if (partner == unmatched.cend())
            return false;
        unmatched.erase(partner);
    }
    // Whatever remains are children that only b has.
    return unmatched.empty();
}

/// Whether two overlays say the same, allowing for what reading and rewriting a channel plan changes.
bool nodeEqual(const QDomNode &a, const QDomNode &b)
{
    // Two handles to one node, or two null ones, need no walk through the tree. An overlay that
    // was changed in place and handed back therefore counts as equal.
    if (a == b)
        return true;
    // Texts and comments become null elements without attributes here, so their type, name and
    // value decide.
    return a.nodeType() == b.nodeType() && textEqual(a.nodeName(), b.nodeName())
        && textEqual(a.nodeValue(), b.nodeValue()) && attributesEqual(a.toElement(), b.toElement())
        && childrenEqual(a, b);
}

/// Null when \a xml is not well-formed, although the parser keeps what it had read by then.
QDomElement documentElementOf(const QByteArray &xml)
{
    QDomDocument document;
    return ZDomUtil::setContent(document, xml) ? document.documentElement() : QDomElement();
}

} // namespace

void ZProfilePrivate::markModified(const char *setter)
{
    qCDebug(lcProcessing, "%s modified by %s", qUtf8Printable(id), setter);
    flags |= ZProfile::Modified;
}

// Holds the owner document beside the element, so that it lives on while the profile uses the
// overlay, even after the caller has dropped its own handle.
void ZProfilePrivate::keepChannelData(const QDomElement &overlay)
{
    channelData = overlay;
    channelDocument = overlay.ownerDocument();
}

ZProfile::ZProfile()
    : d(std::make_unique<ZProfilePrivate>())
{
    d->flags = Modified;
}

ZProfile::ZProfile(const QString &id, const ZFrequency &begin, const ZFrequency &end)
    : ZProfile()
{
    d->id = id;
    d->begin = begin;
    d->end = end;
}

ZProfile::ZProfile(const QDomElement &element)
    : ZProfile(element, QString())
{
}

ZProfile::ZProfile(const QDomElement &element, const QString &source)
    : d(std::make_unique<ZProfilePrivate>())
{
    d->source = source;
    // A null element leaves d->element null too, and its empty tag name then leads to the warning
    // below rather than to parseXml().
    if (!element.isNull())
        d->element = d->document.appendChild(d->document.importNode(element, true)).toElement();

    if (d->element.tagName() == Tag::profile) {
        parseXml(d->element);
    } else {
        qCWarning(lcProcessing, "Warning: attempting to create profile from unregistered element type <%s>",
                  qUtf8Printable(d->element.tagName()));
    }
}

ZProfile::ZProfile(const QByteArray &xml)
    : ZProfile(documentElementOf(xml))
{
}

// Defined here because the header only declares ZProfilePrivate, and unique_ptr needs the complete
// type to delete it.
ZProfile::~ZProfile() = default;

QString ZProfile::id() const
{
    return d->id;
}

void ZProfile::setProfileID(const QString &id)
{
    d->id = id;
}

QString ZProfile::groupId() const
{
    return d->groupId;
}

void ZProfile::setGroupId(const QString &groupId)
{
    if (d->groupId == groupId)
        return;
    d->markModified(Q_FUNC_INFO);
    // Logged before the assignment, while the former group is still known.
    logChange(d->groupId, groupId);
    d->groupId = groupId;
}

unsigned int ZProfile::flags() const
{
    return d->flags;
}

void ZProfile::setFlags(unsigned int flags)
{
    // Replaces the whole combination: to clear only the mark, pass flags() without Modified, or
    // Hidden and the folder flags are lost with it.
    d->flags = flags;
}

QString ZProfile::source() const
{
    return d->source;
}

MarviloxDeviceType ZProfile::validDevice() const
{
    return d->validDevice;
}

void ZProfile::setValidDevice(MarviloxDeviceType type)
{
    if (d->validDevice == type)
        return;
    d->markModified(Q_FUNC_INFO);
    d->validDevice = type;
}

ZFrequency ZProfile::begin() const
{
    return d->begin;
}

void ZProfile::setBegin(const ZFrequency &begin)
{
    if (d->begin == begin)
        return;
    d->markModified(Q_FUNC_INFO);
    d->begin = begin;
}

ZFrequency ZProfile::end() const
{
    return d->end;
}

void ZProfile::setEnd(const ZFrequency &end)
{
    if (d->end == end)
        return;
    d->markModified(Q_FUNC_INFO);
    d->end = end;
}

QMap<QString, float> ZProfile::settings() const
{
    return d->settings;
}

QStringList ZProfile::slips() const
{
    return d->slips;
}

void ZProfile::updateSetting(const QString &name, float value)
{
    // The comparison is exact. A setting that holds 5 can still be overwritten with -999; only an
    // absent one stays as it is.
    if (d->settings.value(name, MissingSetting) == value)
        return;
    d->markModified(Q_FUNC_INFO);
    d->settings.insert(name, value);
}

void ZProfile::clearSetting(const QString &name)
{
    // remove() returns how many entries it took out, so clearing an absent setting does not count
    // as a change.
    if (d->settings.remove(name) > 0)
        d->markModified(Q_FUNC_INFO);
}

QString ZProfile::label(const QString &language) const
{
    return d->labels.value(languageKey(language), d->labels.value(Value::def_lang));
}

// The comparison goes through label() and its fallback: with only an English "Radar" stored,
// setting "Radar" for "de" stores nothing, and the German label follows later changes of the
// English one.
void ZProfile::setLabel(const QString &text, const QString &language)
{
    if (text.isEmpty()) {
        d->markModified(Q_FUNC_INFO);
        d->labels.remove(languageKey(language));
    } else if (const QString previous = label(language); previous != text) {
        d->markModified(Q_FUNC_INFO);
        logChange(previous, text);
        d->labels.insert(languageKey(language), text);
    }
}

QString ZProfile::description(const QString &language) const
{
    return d->descriptions.value(languageKey(language));
}

void ZProfile::setDescription(const QString &text, const QString &language)
{
    // There is no fallback here, so a text equal to the English one is stored too. An empty text
    // overwrites an existing one and stays as an entry, where setLabel() would remove it.
    if (description(language) == text)
        return;
    d->flags |= Modified;
    d->descriptions.insert(languageKey(language), text);
}

QDomElement ZProfile::channelData() const
{
    return d->channelData;
}

void ZProfile::setChannelData(const QDomElement &element)
{
    if (!nodeEqual(element, d->channelData))
        d->markModified(Q_FUNC_INFO);
    // Kept even when it counts as equal, so new colours take effect without marking the profile.
    d->keepChannelData(element);
}

bool ZProfile::isValid() const
{
    // Prefixes are tested, so an id that continues after a placeholder is invalid too. "_empty" is
    // not among them: a capture without a base profile is valid.
    return !d->id.isEmpty() && !d->id.startsWith(Value::def_id) && !d->id.startsWith(Value::init_id);
}

bool ZProfile::isHidden() const
{
    return d->hasFlag(Hidden) || !isValid();
}

bool ZProfile::isModified() const
{
    return d->hasFlag(Modified);
}

bool ZProfile::showInChannelList() const
{
    // An overlay outweighs the other conditions: with one, even a hidden or grouped profile is
    // listed.
    return !d->channelData.isNull() || (!isHidden() && d->groupId.isEmpty());
}

#include "moc_zprofile.cpp"
