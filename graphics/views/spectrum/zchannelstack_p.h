#pragma once

#include "data/channels/zchannelinfo.h"

#include <QColor>

#include <memory>

/// A copy of a channel plan, arranged in rows for drawing: the root on level 0, and no two entries of a level overlap.
class ZChannelStack
{
public:
    /// A node of the copy, and its level.
    using Entry = ZChannelInfo::LevelList::value_type;

    /// Without a plan.
    ZChannelStack() = default;
    /// Copies \a plan, which may be null. Its channel definitions are expanded unless it holds generated channels.
    explicit ZChannelStack(const ZChannelInfo *plan);

    /// The copy, or null.
    const ZChannelInfo *plan() const { return m_plan.get(); }
    /// By ascending level.
    const ZChannelInfo::LevelList &entries() const { return m_entries; }
    int levelCount() const { return m_firstTypes.size(); }
    /// The number of levels whose first entry has any of the ZChannelInfo::RangeType bits in \a types.
    int levelCount(int types) const;

    /// The label of the entry at \a index, with its comment. The root has its qualified name.
    QString text(int index) const;
    /// The translucent colour of the entry at \a index: its own, or else a blue that is stronger on deeper levels.
    /// With \a dynamicColors, the entries of a plan without any colour of its own get generated ones.
    QColor color(int index, bool dynamicColors) const;

private:
    static void sortByLevel(ZChannelInfo::LevelList &entries);

    std::unique_ptr<ZChannelInfo> m_plan;
    ZChannelInfo::LevelList m_entries;
    QVector<int> m_firstTypes; ///< For each level.
    bool m_hasOwnColors = false;
};
