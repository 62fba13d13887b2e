/*
 * Turns a profile into nodes of a channel tree. The profile's overlay is completed in a scratch
 * document with bounds, label and description, then goes through processXmlElement(), which yields
 * the nodes or a reason for refusal. planRefusal() takes the same path into a throwaway tree and
 * keeps only the reason.
 */
#include "data/channels/zchannelinfo.h"

#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "data/channels/channelxml_p.h"

using namespace ChannelXml;

namespace {

QString description(const ZProfile &profile, const QString &language)
{
    const QString translated = profile.description(language);
    return translated.isEmpty() ? profile.description(ZProfile::Value::def_lang) : translated;
}

/// The overlay of @p profile as a range element of @p document.
QDomElement completedPlan(const ZProfile &profile, QDomDocument &document)
{
    const QDomElement overlay = profile.channelData();
    QDomElement range =
        overlay.isNull() ? document.createElement(Tag::Range) : document.importNode(overlay, true).toElement();
    // processXmlElement() reads nothing but a range element, whatever tag the overlay has.
    range.setTagName(Tag::Range);

    // The later element wins: the overlay's own bounds over the profile's, the description over the overlay's comment.
    range.insertBefore(textElement(document, Tag::End, ZChannelInfo::frequencyText(profile.end())), range.firstChild());
    // Inserted last to come first: children are read in order, and nested ranges, mirrors and
    // channels rely on the bounds read before them.
    range.insertBefore(textElement(document, Tag::Begin, ZChannelInfo::frequencyText(profile.begin())),
                       range.firstChild());

    const QString language = ZSettings::language();
    range.setAttribute(Attribute::Label, profile.label(language));
    if (const QString comment = description(profile, language); !comment.isEmpty())
        range.appendChild(textElement(document, Tag::Comment, comment));
    return range;
}

} // namespace

// For a null or invalid profile, @p refusal stays unwritten.
bool ZChannelInfo::fromProfile(const ZProfile *profile, ZChannelInfo *parent, bool expandMirrors,
                               bool expandDefinitions, QString *refusal, QStringList *mirrorSlips)
{
    if (!profile || !profile->isValid())
        return false;

    QDomDocument scratch;
    const QDomElement range = completedPlan(*profile, scratch);
    QString why;
    const QList<ZChannelInfo *> nodes = processXmlElement(&range, parent, profile->showInChannelList(), expandMirrors,
                                                          expandDefinitions, &why, mirrorSlips);
    // The list holds the plan's range and its mirror copies, not the ranges nested in them.
    for (ZChannelInfo *node : nodes)
        node->m_profileId = profile->id();
    if (refusal)
        *refusal = why;
    // Also true if the range lay outside @p parent and no node was added.
    return why.isEmpty();
}

// Empty if the plan is accepted, but also if the profile is invalid.
QString ZChannelInfo::planRefusal(const ZProfile &profile)
{
    // Built as the registry builds it: the definitions are counted, not expanded.
    ZChannelInfo scratch;
    QString why;
    fromProfile(&profile, &scratch, /*expandMirrors=*/true, /*expandDefinitions=*/false, &why);
    return why;
}
