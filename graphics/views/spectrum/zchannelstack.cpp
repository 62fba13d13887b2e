/*
 * Copies a channel plan and derives from it the sorted entries, the number of levels and the
 * colour of each bar. The entries point into the copy, so they are valid only as long as it lives.
 */
#include "graphics/views/spectrum/zchannelstack_p.h"

#include <algorithm>

namespace {

constexpr int BarAlpha = 120;

/// Each component wraps at its own pace, so that neighbours differ.
QColor generatedColor(int index)
{
    // Index 4 gives 30 + 15, 250 - 45 and 40 + 145, thus (45, 205, 185). The moduli keep each
    // component within 0 to 255.
    return {30 + 60 * index % 225, 250 - 75 * index % 255, 40 + 90 * index % 215, BarAlpha};
}

QColor blueForLevel(int level, int levelCount)
{
    constexpr int FullStrength = 250;
    constexpr int StrengthRange = 150;
    constexpr double Opacity = 0.6;

    // With three levels the step is 50, so level 0 gets an alpha of 0.6 * 100 = 60 and level 2 one
    // of 120.
    const int strengthStep = StrengthRange / levelCount;
    QColor color(Qt::blue);
    color.setAlpha(int(Opacity * (FullStrength - (levelCount - level) * strengthStep)));
    return color;
}

} // namespace

ZChannelStack::ZChannelStack(const ZChannelInfo *plan)
{
    if (!plan)
        return;

    m_plan = std::make_unique<ZChannelInfo>(*plan);
    if (!m_plan->hasChildsWithType(ZChannelInfo::AutoChannel))
        m_plan->processChannelDefinitions(true, true);

    m_entries = m_plan->stackedChannels();
    sortByLevel(m_entries);
    for (const auto &[node, level] : std::as_const(m_entries)) {
        // This needs the sorted order: an entry opens a new level only when its level reaches the
        // count so far. Levels 0, 1, 1, 2 append at the first, second and fourth entry.
        if (level >= levelCount())
            m_firstTypes.append(node->type());
        m_hasOwnColors = m_hasOwnColors || node->color().isValid();
    }
}

int ZChannelStack::levelCount(int types) const
{
    return int(std::count_if(m_firstTypes.begin(), m_firstTypes.end(), [types](int type) { return type & types; }));
}

QString ZChannelStack::text(int index) const
{
    const auto &[node, level] = m_entries.at(index);
    const QString name = level == 0 ? node->name() : node->label();
    return node->comment().isEmpty() ? name : name + QStringLiteral(" (%1)").arg(node->comment());
}

QColor ZChannelStack::color(int index, bool dynamicColors) const
{
    const auto &[node, level] = m_entries.at(index);
    if (QColor own = node->color(); own.isValid()) {
        own.setAlpha(BarAlpha);
        return own;
    }
    return dynamicColors && !m_hasOwnColors ? generatedColor(index) : blueForLevel(level, levelCount());
}
