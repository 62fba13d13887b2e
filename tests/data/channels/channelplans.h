#pragma once

#include "data/channels/zchannelinfo.h"

#include <QDomDocument>
#include <QStringList>

#include <gtest/gtest.h>

namespace ChannelPlans {

inline ZChannelInfo *add(ZChannelInfo *parent, const QString &label, int beginMHz = 0, int endMHz = 0,
                         ZChannelInfo::RangeType type = ZChannelInfo::Generic)
{
    auto *node = new ZChannelInfo(parent, type, {beginMHz, ZFrequency::MHz}, {endMHz, ZFrequency::MHz}, label, false);
    parent->appendChild(node);
    return node;
}

/// The descendants of @p node as "A 10-20 (B 10-15, C 15-20)", in megahertz. A range of 0-0 is left out.
inline QString outline(const ZChannelInfo &node)
{
    QStringList children;
    for (int row = 0; row < node.childCount(); ++row) {
        const ZChannelInfo &child = *node.child(row);
        EXPECT_EQ(child.parent(), &node);
        EXPECT_EQ(child.row(), row);

        QString text = child.label();
        if (!child.endFrequency().isNull())
            text += QString(" %1-%2")
                        .arg(child.beginFrequency().floatValue(ZFrequency::MHz))
                        .arg(child.endFrequency().floatValue(ZFrequency::MHz));
        children.append(child.childCount() > 0 ? text + " (" + outline(child) + ')' : text);
    }
    return children.join(", ");
}

inline QDomDocument parse(const QString &xml)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(xml));
    return document;
}

inline QString toXml(const ZChannelInfo &node)
{
    QDomDocument document;
    document.appendChild(node.toDomNode(&document));
    return document.toString();
}

/// With @p expand, the mirrors and the definitions are expanded; with @p expandMirrors only the mirrors.
inline QList<ZChannelInfo *> readXml(const QString &xml, ZChannelInfo *parent, bool expand, QString *refusal = nullptr,
                                     bool expandMirrors = false)
{
    const QDomDocument document = parse(xml);
    const QDomElement element = document.documentElement();
    return ZChannelInfo::processXmlElement(&element, parent, true, expand || expandMirrors, expand, refusal);
}

/// The number of descendants of @p node.
inline int rangesIn(const ZChannelInfo &node)
{
    int count = node.childCount();
    for (int i = 0; i < node.childCount(); ++i)
        count += rangesIn(*node.child(i));
    return count;
}

} // namespace ChannelPlans
