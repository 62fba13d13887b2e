#pragma once

#include "core/util/zdomutil.h"

#include <QString>
#include <QVector>

/// The vocabulary of the channel XML, which docs/channel-plans.md describes.
namespace ChannelXml {

/// Element names are read in any letter case.
namespace Tag {
const QLatin1String Range{"Range"};
const QLatin1String Begin{"begin"};
const QLatin1String End{"end"};
const QLatin1String Color{"color"};
const QLatin1String Comment{"comment"};
const QLatin1String Mirror{"mirror"};
const QLatin1String Channels{"channels"}; ///< Its attributes are named like the keys of a definition.
} // namespace Tag

namespace Attribute {
const QLatin1String Selectable{"selectable"};
const QLatin1String Label{"label"};
const QLatin1String Type{"type"};
const QLatin1String Mode{"mode"};
} // namespace Attribute

namespace Value {
const QLatin1String Direction{"direction"};
const QLatin1String Provider{"provider"};
const QLatin1String Channel{"channel"};
const QLatin1String AutoChannel{"autochannel"};
const QLatin1String Relative{"relative"};
const QLatin1String DefaultWidth{"5 MHz"};
const QLatin1String DefaultNumber{"1"}; ///< Of "first", "count" and "step".
} // namespace Value

using ZDomUtil::textElement;

inline bool hasName(const QDomElement &element, QLatin1String tag)
{
    return element.tagName().compare(tag, Qt::CaseInsensitive) == 0;
}

inline QVector<QDomElement> childElements(const QDomElement &element)
{
    QVector<QDomElement> children;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.append(child);
    return children;
}

} // namespace ChannelXml
