/*
 * Turns the channel data of a profile into a tree for editing and merges the result back into XML.
 * The constructor keeps the source element and a snapshot of the finished plan, with which
 * isEdited() compares the tree. writeTo() hands the source back as it is when nothing needs
 * writing; otherwise it replaces the affected children in a copy of it.
 */
#include "gui/editors/profiles/zprofileoverlay_p.h"

#include "core/processing/profiles/zprofile.h"
#include "data/channels/channelxml_p.h"

namespace {

using namespace ChannelXml;

void removeChildren(QDomElement &parent, QLatin1String tag)
{
    for (const QDomElement &child : childElements(parent)) {
        if (hasName(child, tag))
            parent.removeChild(child);
    }
}

/// Gives \a target the children of \a source with this \a tag, in place of its own.
void replaceChildren(QDomElement &target, const QDomElement &source, QLatin1String tag)
{
    removeChildren(target, tag);
    for (const QDomElement &child : childElements(source)) {
        // A DOM node has one parent, so this moves the child out of the source element.
        if (hasName(child, tag))
            target.appendChild(child);
    }
}

} // namespace

ZProfileOverlay::ZProfileOverlay(const ZProfile &profile)
    : m_source(profile.channelData())
    , m_sourceDocument(m_source.ownerDocument())
{
    Q_ASSERT(profile.isValid());
    ZChannelInfo::fromProfile(&profile, &m_root, true, false);
    // The mirror copies of the whole plan come before it.
    while (m_root.childCount() > 1)
        delete m_root.child(0);

    expandChannelGroups();
    // The snapshot is taken after the expansion, or the generated channels could make an untouched
    // plan look edited.
    m_unedited = std::make_unique<ZChannelInfo>(*plan());
}

void ZProfileOverlay::setRange(const ZFrequency &begin, const ZFrequency &end)
{
    // Both trees get the same bounds, so that the new range makes no difference in isEdited().
    for (ZChannelInfo *node : {plan(), m_unedited.get()}) {
        node->setData(ZChannelInfo::StartFrequencyColumn, QVariant::fromValue(begin));
        node->setData(ZChannelInfo::StopFrequencyColumn, QVariant::fromValue(end));
    }
    m_rangeChanged = true;
}

void ZProfileOverlay::expandChannelGroups()
{
    plan()->processChannelDefinitions(false, true);
}

void ZProfileOverlay::clearEntries()
{
    // Without children the index is -1; the loop relies on child() returning null for it.
    while (ZChannelInfo *last = plan()->child(plan()->childCount() - 1))
        delete last;
}

bool ZProfileOverlay::isEdited() const
{
    return *plan() != *m_unedited;
}

void ZProfileOverlay::writeTo(ZProfile &profile) const
{
    const bool edited = isEdited();
    // A new range alone needs no writing when the profile had no channel data: a null element is
    // simply passed on.
    if (!edited && (!m_rangeChanged || m_source.isNull())) {
        profile.setChannelData(m_source);
        return;
    }

    QDomDocument document;
    QDomElement overlay = m_source.isNull() ? document.createElement(ZProfile::Tag::display)
                                            : document.importNode(m_source, true).toElement();
    document.appendChild(overlay);
    if (m_rangeChanged) {
        // The old bounds are removed and not written anew, because only ranges and channel groups
        // are taken from the plan below.
        removeChildren(overlay, Tag::Begin);
        removeChildren(overlay, Tag::End);
    }

    const QDomElement written = plan()->toDomNode(&document);
    if (edited)
        replaceChildren(overlay, written, Tag::Range);
    // Also for a new range: a channel group that names no start would move along with it.
    replaceChildren(overlay, written, Tag::Channels);
    profile.setChannelData(overlay);
}
