/*
 * Builds the XML for a channel tree as DOM elements, which the caller still has to insert into its
 * document. Each node becomes a range element: attributes first, then text elements, then its
 * child ranges by recursion, and last one element for each auto channel definition. Unset values,
 * and most that equal a default or the enclosing range, are left out, so a missing entry has a
 * meaning of its own.
 */
#include "data/channels/zchannelinfo.h"

#include "data/channels/channelxml_p.h"

using namespace ChannelXml;

namespace {

QString typeText(int type)
{
    switch (type) {
    case ZChannelInfo::Direction:
        return Value::Direction;
    case ZChannelInfo::Provider:
        return Value::Provider;
    case ZChannelInfo::Channel:
    case ZChannelInfo::ExpandedChannel:
    case ZChannelInfo::ExpandedChannel | ZChannelInfo::Provider:
        return Value::Channel;
    case ZChannelInfo::AutoChannel:
        return Value::AutoChannel;
    default:
        return {};
    }
}

// The range supplies the defaults for the start frequency and the colour; width and count are
// written unconditionally.
QDomElement definitionElement(QDomDocument *document, const ZChannelInfo::Definition &definition,
                              const ZChannelInfo &range)
{
    using Key = ZChannelInfo::DefinitionKey;

    QDomElement element = document->createElement(Tag::Channels);
    const auto write = [&](const QString &key) { element.setAttribute(key, definition.value(key).toString()); };
    const auto writeUnless = [&](const QString &key, const QString &defaultText) {
        if (definition.value(key).toString() != defaultText)
            write(key);
    };

    // The comparison is between texts, so a start equal to the range's begin is dropped only if it
    // is spelled as frequencyText() spells it.
    writeUnless(Key::Start, ZChannelInfo::frequencyText(range.beginFrequency()));
    writeUnless(Key::First, Value::DefaultNumber);
    write(Key::Width);
    write(Key::Count);
    writeUnless(Key::Step, Value::DefaultNumber);
    writeUnless(Key::Space, ZChannelInfo::frequencyText({}));

    const auto color = definition.value(Key::Color).value<QColor>();
    // QColor::name() gives the form #rrggbb, without the alpha channel.
    if (color.isValid() && color != range.color())
        element.setAttribute(Key::Color, color.name());
    return element;
}

} // namespace

QDomElement ZChannelInfo::toDomNode(QDomDocument *document) const
{
    QDomElement range = document->createElement(Tag::Range);
    if (m_selectable)
        range.setAttribute(Attribute::Selectable, 1);
    if (!m_label.isEmpty())
        range.setAttribute(Attribute::Label, m_label);
    if (const QString type = typeText(m_type); !type.isEmpty())
        range.setAttribute(Attribute::Type, type);

    const auto append = [&](const QString &tag, const QString &text) {
        range.appendChild(textElement(*document, tag, text));
    };
    if (m_begin > ZFrequency())
        append(Tag::Begin, frequencyText(m_begin));
    if (m_end > ZFrequency())
        append(Tag::End, frequencyText(m_end));
    if (color().isValid())
        append(Tag::Color, m_color.toString());
    if (!m_comment.isEmpty())
        append(Tag::Comment, m_comment);
    // The mirror is stored as a distance from the begin, not as a frequency: a begin of 470 MHz
    // and a mirror of 600 MHz give the text for 130 MHz. A mirror below the begin gives a negative
    // distance.
    if (!m_mirror.isNull())
        append(Tag::Mirror, frequencyText(m_mirror - m_begin));

    for (const ZChannelInfo *child : m_children) {
        // Written beside their definitions, generated channels would multiply with every save.
        if (m_definitions.isEmpty() || !(child->m_type & AutoChannel))
            range.appendChild(child->toDomNode(document));
    }
    for (const Definition &definition : m_definitions)
        range.appendChild(definitionElement(document, definition, *this));
    return range;
}
