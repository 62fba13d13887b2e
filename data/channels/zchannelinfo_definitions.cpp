/*
 * Expands the auto-channel definitions of a subtree into child nodes, in two passes. The first
 * only counts what the definitions would make; the second changes the tree and runs only if that
 * count is within the bounds, so a refusal leaves the plan as it was. Both passes recurse through
 * the children.
 */
#include "data/channels/zchannelinfo.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

void ZChannelInfo::setChannelDefinitions(QList<Definition> definitions)
{
    m_definitions = std::move(definitions);
}

namespace {

int channelCount(const ZChannelInfo::Definition &definition)
{
    // A missing, unreadable or negative number counts as 0, so it cannot offset the channels of
    // other definitions in the sum.
    return std::max(definition.value(ZChannelInfo::DefinitionKey::Count).toInt(), 0);
}

} // namespace

bool ZChannelInfo::processChannelDefinitions(bool clearDefinitions, bool clearExpanded)
{
    if (!definitionsBeyondBounds().isEmpty())
        return false;
    expandDefinitions(clearDefinitions, clearExpanded);
    return true;
}

QString ZChannelInfo::definitionsBeyondBounds() const
{
    return channelsBeyondBounds(definedChannelCount());
}

QString ZChannelInfo::channelsBeyondBounds(qint64 channels)
{
    if (channels <= MaxChannelsPerPlan)
        return {};
    return QCoreApplication::translate("ZChannelInfo", "Its channel groups make more than %1 channels.")
        .arg(MaxChannelsPerPlan);
}

qint64 ZChannelInfo::definedChannelCount() const
{
    // A definition beyond its own bound counts as beyond that of the plan.
    qint64 count = 0;
    for (const ZChannelInfo *child : m_children)
        count += child->definedChannelCount();
    for (const Definition &definition : m_definitions) {
        const int channels = channelCount(definition);
        // One oversized definition adds 100,001, which is beyond the plan's bound by itself; no
        // term is negative, so the sum cannot fall back below it.
        count += channels > MaxChannelsPerDefinition ? MaxChannelsPerPlan + 1 : channels;
    }
    return count;
}

void ZChannelInfo::expandDefinitions(bool clearDefinitions, bool clearExpanded)
{
    // Has to precede expand(), whose channels carry the same AutoChannel bit and would be deleted
    // along with the old ones.
    if (clearExpanded)
        clearExpandedAutoChannels();
    for (ZChannelInfo *child : qAsConst(m_children))
        child->expandDefinitions(clearDefinitions, clearExpanded);
    for (const Definition &definition : qAsConst(m_definitions))
        expand(definition);
    if (clearDefinitions)
        m_definitions.clear();
}

void ZChannelInfo::expand(const Definition &definition)
{
    const ZFrequency start(definition.value(DefinitionKey::Start).toString());
    const ZFrequency width(definition.value(DefinitionKey::Width).toString());
    const ZFrequency pitch = width + ZFrequency(definition.value(DefinitionKey::Space).toString());
    const qint64 first = definition.value(DefinitionKey::First).toInt();
    const qint64 step = definition.value(DefinitionKey::Step).toInt();
    const int count = channelCount(definition);
    const auto ownColor = definition.value(DefinitionKey::Color).value<QColor>();
    const QVariant channelColor = ownColor.isValid() ? QVariant(ownColor) : m_color;

    // With start 100 MHz, width 2 MHz, space 1 MHz, first 5 and step 2, channel "5" spans 100 to
    // 102 MHz and channel "7" 103 to 105 MHz.
    for (int i = 0; i < count; ++i) {
        const ZFrequency begin = start + pitch * i;
        auto *channel =
            new ZChannelInfo(this, AutoChannel, begin, begin + width, QString::number(first + i * step), false);
        channel->m_color = channelColor;
        appendChild(channel);
    }
}

void ZChannelInfo::clearExpandedAutoChannels()
{
    // Rebuilding the list keeps this linear; each child taking itself out would not be.
    const QVector<ZChannelInfo *> children = std::exchange(m_children, {});
    for (ZChannelInfo *child : children) {
        // m_children no longer holds the child, and only a listed node may have a row that is not
        // negative.
        child->m_row = -1;
        if (child->m_type & AutoChannel)
            delete child;
        else
            appendChild(child);
    }
}
