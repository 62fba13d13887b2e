#pragma once

#include <QDomDocument>
#include <QDomElement>

/// Building XML documents.
namespace ZDomUtil {

/// An element that holds \a text and is not yet attached.
inline QDomElement textElement(QDomDocument document, const QString &tag, const QString &text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    return element;
}

/// Appends an empty element to \a parent and returns it.
inline QDomElement appendElement(QDomElement parent, const QString &tag)
{
    return parent.appendChild(parent.ownerDocument().createElement(tag)).toElement();
}

/// Appends an element that holds \a text to \a parent and returns it.
inline QDomElement appendText(QDomElement parent, const QString &tag, const QString &text)
{
    return parent.appendChild(textElement(parent.ownerDocument(), tag, text)).toElement();
}

} // namespace ZDomUtil
