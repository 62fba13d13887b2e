#include "data/channels/zchannelinfo.h"
#include "data/zdatalogging_p.h"

#include <algorithm>
#include <utility>

void ZChannelInfo::setChannelDefinitions(QList<Definition> definitions)
{
    m_definitions = std::move(definitions);
}

void ZChannelInfo::processChannelDefinitions(bool clearDefinitions, bool clearExpanded)
{
    int channelsLeft = MaxChannelsPerPlan;
    processChannelDefinitions(clearDefinitions, clearExpanded, channelsLeft);
    if (channelsLeft < 0)
        qCWarning(lcData, "A channel plan defines more than %d channels; the rest are left out", MaxChannelsPerPlan);
}

void ZChannelInfo::processChannelDefinitions(bool clearDefinitions, bool clearExpanded, int &channelsLeft)
{
    if (clearExpanded)
        clearExpandedAutoChannels();
    for (ZChannelInfo *child : qAsConst(m_children))
        child->processChannelDefinitions(clearDefinitions, clearExpanded, channelsLeft);
    for (const Definition &definition : qAsConst(m_definitions))
        expand(definition, channelsLeft);
    if (clearDefinitions)
        m_definitions.clear();
}

/// Makes the channels of @p definition, as far as @p channelsLeft allows; it is negative afterwards if that was not
/// all of them.
void ZChannelInfo::expand(const Definition &definition, int &channelsLeft)
{
    const ZFrequency start(definition.value(DefinitionKey::Start).toString());
    const ZFrequency width(definition.value(DefinitionKey::Width).toString());
    const ZFrequency pitch = width + ZFrequency(definition.value(DefinitionKey::Space).toString());
    const qint64 first = definition.value(DefinitionKey::First).toInt();
    const qint64 step = definition.value(DefinitionKey::Step).toInt();
    const int wanted = std::clamp(definition.value(DefinitionKey::Count).toInt(), 0, MaxChannelsPerDefinition);
    const int count = std::min(wanted, std::max(channelsLeft, 0));
    channelsLeft = wanted > count ? -1 : channelsLeft - count;
    const auto ownColor = definition.value(DefinitionKey::Color).value<QColor>();
    const QVariant channelColor = ownColor.isValid() ? QVariant(ownColor) : m_color;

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
        child->m_row = -1;
        if (child->m_type & AutoChannel)
            delete child;
        else
            appendChild(child);
    }
}
