#pragma once

#include "data/channels/zchannelinfo.h"

#include <QDomElement>

#include <memory>

class ZProfile;

/// The channel overlay of one profile as a tree to edit, and the way back into the profile.
///
/// A tree does not hold all that the overlay's element says: it lacks the entries that lie outside their parents, and
/// its top node has the profile's texts. So only the parts that were edited are written anew.
class ZProfileOverlay
{
public:
    explicit ZProfileOverlay(const ZProfile &profile);

    /// An invisible root without bounds, whose only child is plan().
    ZChannelInfo *root() { return &m_root; }
    /// The node that stands for the profile.
    ZChannelInfo *plan() const { return m_root.child(0); }

    /// Makes the plan follow the profile to another range. This is no edit.
    void setRange(const ZFrequency &begin, const ZFrequency &end);
    /// Generates the channels of all channel groups anew.
    void expandChannelGroups();
    /// Deletes all that lies below plan(). Its own channel groups stay.
    void clearEntries();

    /// Whether entries or channel groups differ from those that were read.
    bool isEdited() const;
    void writeTo(ZProfile &profile) const;

private:
    const QDomElement m_source;
    const QDomDocument m_sourceDocument; ///< Keeps m_source alive.
    ZChannelInfo m_root;
    std::unique_ptr<ZChannelInfo> m_unedited;
    bool m_rangeChanged = false;
};
