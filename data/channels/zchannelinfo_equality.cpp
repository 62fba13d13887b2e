/*
 * Compares two plans by value, whether their channels are held as definitions or as generated
 * children. operator==() checks the node's own values first and expands copies where the two sides
 * may hold the same channels in different forms. hasEqualContent() then pairs off definitions and
 * children, calling operator==() again for the children.
 */
#include "data/channels/zchannelinfo.h"

#include <algorithm>
#include <memory>

namespace {

/// Whether each item of @p a has a partner of its own in @p b. Linear for lists in the same order.
template <typename List, typename Equal>
bool matchOneToOne(const List &a, List b, Equal equal)
{
    if (a.size() != b.size())
        return false;

    auto unmatched = b.begin();
    for (const auto &item : a) {
        const auto partner = std::find_if(unmatched, b.end(), [&](const auto &other) { return equal(item, other); });
        if (partner == b.end())
            return false;
        // Items before unmatched are already paired, so a duplicate needs a second partner: x, x
        // does not match x, y.
        std::iter_swap(unmatched++, partner);
    }
    return true;
}

/// Unlike QColor's own comparison, this does not care about the colour model.
bool sameColor(const QColor &a, const QColor &b)
{
    // An invalid colour has the rgba() of opaque black, so validity has to be compared too.
    return a.isValid() == b.isValid() && a.rgba() == b.rgba();
}

bool sameDefinition(ZChannelInfo::Definition a, ZChannelInfo::Definition b)
{
    const QString colorKey = ZChannelInfo::DefinitionKey::Color;
    // take() removes the colours before the maps are compared, so a missing colour equals an
    // invalid one.
    return sameColor(a.take(colorKey).value<QColor>(), b.take(colorKey).value<QColor>()) && a == b;
}

QVector<ZChannelInfo *> sortedByBegin(QVector<ZChannelInfo *> nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const ZChannelInfo *a, const ZChannelInfo *b) {
        return a->beginFrequency() < b->beginFrequency();
    });
    return nodes;
}

/// Null for a node without definitions.
std::unique_ptr<ZChannelInfo> expandedCopy(const ZChannelInfo &node)
{
    if (node.channelDefinitions().isEmpty())
        return nullptr;

    auto copy = std::make_unique<ZChannelInfo>(node);
    // Replaces channels generated earlier, so that none appears twice. If the bounds refuse the
    // expansion, the copy keeps its definitions and is compared by them.
    copy->processChannelDefinitions(true, true);
    return copy;
}

} // namespace

bool ZChannelInfo::operator==(const ZChannelInfo &other) const
{
    if (m_begin != other.m_begin || m_end != other.m_end || m_mirror != other.m_mirror || m_type != other.m_type
        || m_label != other.m_label || m_comment != other.m_comment || !sameColor(color(), other.color()))
        return false;

    // One definition of 8 channels can equal two of 4, so differing numbers call for expansion.
    // With equal numbers, only channels already generated on either side do.
    const bool mayDifferInExpansion =
        m_definitions.size() != other.m_definitions.size()
        || (!m_definitions.isEmpty() && (hasChildsWithType(AutoChannel) || other.hasChildsWithType(AutoChannel)));
    if (!mayDifferInExpansion)
        return hasEqualContent(other);

    const auto expanded = expandedCopy(*this);
    const auto otherExpanded = expandedCopy(other);
    return (expanded ? *expanded : *this).hasEqualContent(otherExpanded ? *otherExpanded : other);
}

bool ZChannelInfo::hasEqualContent(const ZChannelInfo &other) const
{
    return matchOneToOne(m_definitions, other.m_definitions, sameDefinition)
        && matchOneToOne(sortedByBegin(m_children), sortedByBegin(other.m_children),
                         [](const ZChannelInfo *a, const ZChannelInfo *b) { return *a == *b; });
}
