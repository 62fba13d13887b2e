#pragma once

#include "core/zmarviloxglobal.h"

#include <QDomDocument>
#include <QDomElement>

class QIODevice;

/// Reading and building XML documents.
namespace ZDomUtil {

/// The deepest nesting of elements that setContent() accepts. Qt's parser recurses for each level, so a deeper
/// document would overflow the stack.
constexpr int MaxNestingDepth = 256;

/**
 * QDomDocument::setContent() for XML from outside, without namespace processing. A document nested deeper than
 * MaxNestingDepth is refused, with a message and the position of the first element too deep, and @p document stays
 * as it was. A @p device that is not open is opened for reading.
 */
ZMARVILOX_EXPORT bool setContent(QDomDocument &document, const QByteArray &xml, QString *errorMessage = nullptr,
                                 int *errorLine = nullptr, int *errorColumn = nullptr);
ZMARVILOX_EXPORT bool setContent(QDomDocument &document, QIODevice *device, QString *errorMessage = nullptr,
                                 int *errorLine = nullptr, int *errorColumn = nullptr);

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
