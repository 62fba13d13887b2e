#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

/// The vocabulary of the channel XML, which docs/channel-plans.md describes.
namespace ChannelXml {

/// Element names are read in any letter case.
namespace Tag {
inline constexpr QLatin1String Range{"Range"};
inline constexpr QLatin1String Begin{"begin"};
inline constexpr QLatin1String End{"end"};
inline constexpr QLatin1String Color{"color"};
inline constexpr QLatin1String Comment{"comment"};
inline constexpr QLatin1String Mirror{"mirror"};
inline constexpr QLatin1String Channels{"channels"}; ///< Its attributes are named like the keys of a definition.
} // namespace Tag

namespace Attribute {
inline constexpr QLatin1String Selectable{"selectable"};
inline constexpr QLatin1String Label{"label"};
inline constexpr QLatin1String Type{"type"};
inline constexpr QLatin1String Mode{"mode"};
} // namespace Attribute

namespace Value {
inline constexpr QLatin1String Direction{"direction"};
inline constexpr QLatin1String Provider{"provider"};
inline constexpr QLatin1String Channel{"channel"};
inline constexpr QLatin1String AutoChannel{"autochannel"};
inline constexpr QLatin1String Relative{"relative"};
inline constexpr QLatin1String DefaultWidth{"5 MHz"};
inline constexpr QLatin1String DefaultNumber{"1"}; ///< Of "first", "count" and "step".
} // namespace Value

inline QDomElement textElement(QDomDocument document, const QString &tag, const QString &text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    return element;
}

} // namespace ChannelXml
