#include "data/channels/zchannelinfo.h"

#include <algorithm>
#include <utility>

void ZChannelInfo::setChannelDefinitions(QList<Definition> definitions)
{
    m_definitions = std::move(definitions);
}

void ZChannelInfo::processChannelDefinitions(bool clearDefinitions, bool clearExpanded)
{
    if (clearExpanded)
        clearExpandedAutoChannels();
    for (ZChannelInfo *child : qAsConst(m_children))
        child->processChannelDefinitions(clearDefinitions, clearExpanded);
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
    const int count = std::min(definition.value(DefinitionKey::Count).toInt(), MaxChannelsPerDefinition);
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
