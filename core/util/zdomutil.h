#pragma once

#include "core/zmarviloxglobal.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QStringList>

class QIODevice;

/// Reading and building XML documents.
namespace ZDomUtil {

/// The deepest nesting of elements that setContent() accepts. Qt's parser recurses for each level, so a deeper
/// document would overflow the stack.
constexpr int MaxNestingDepth = 256;

/**
 * @p xml in UTF-8 where it begins with the byte order mark of UTF-16 or UTF-32, as an editor or Windows PowerShell's
 * Out-File saves a file, with its declaration then naming UTF-8, and so where it begins with that of UTF-8; any other
 * @p xml as it is. Such an editor keeps the declaration of the encoding that the file had, which the parser would
 * follow.
 */
ZMARVILOX_EXPORT QByteArray inUtf8(const QByteArray &xml);

/**
 * QDomDocument::setContent() for XML from outside, without namespace processing. A document nested deeper than
 * MaxNestingDepth is refused, with a message and the position of the first element too deep, and so is one with an
 * attribute written twice in one element, which Qt's parser would read as one of the two without a word; @p document
 * then stays as it was. A @p device that is not open is opened for reading. UTF-16 and UTF-32 are read by their byte
 * order mark, whatever the declaration says (inUtf8()).
 */
ZMARVILOX_EXPORT bool setContent(QDomDocument &document, const QByteArray &xml, QString *errorMessage = nullptr,
                                 int *errorLine = nullptr, int *errorColumn = nullptr);
ZMARVILOX_EXPORT bool setContent(QDomDocument &document, QIODevice *device, QString *errorMessage = nullptr,
                                 int *errorLine = nullptr, int *errorColumn = nullptr);
/// setContent() for the file @p fileName. Where it cannot be read, @p why, if given, receives why: that it cannot be
/// opened, or where and how it is not well-formed ("… at line 2, column 30").
ZMARVILOX_EXPORT bool readFile(QDomDocument &document, const QString &fileName, QString *why = nullptr);

/**
 * The bytes that QDomDocument::save() writes with QDomNode::EncodingFromDocument and @p indentation, except that each
 * element's attributes come sorted by name. Qt keeps attributes in a hash whose order changes from one process to
 * the next; this way the same document always gives the same bytes. The encoding is that of the document's XML
 * declaration, or else UTF-8; characters that it cannot encode are written as character references. Characters that
 * XML cannot hold at all (see withoutForbiddenCharacters()) are left out, so that the bytes are always well-formed.
 */
ZMARVILOX_EXPORT QByteArray toXml(const QDomDocument &document, int indentation);

/// \a text without the characters that XML 1.0 cannot hold, not even as references: the control characters other than
/// tab, line feed and carriage return, U+FFFE and U+FFFF. Each is replaced by \a replacement, or left out where it is
/// null; an unpaired surrogate becomes U+FFFD. One such character, as a form feed pasted into a title, would make the
/// whole file unreadable, and Qt's writer drops it without a word.
ZMARVILOX_EXPORT QString withoutForbiddenCharacters(const QString &text, QChar replacement = QChar());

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

/// The element below \a root that follows \a node in document order, which may be \a root itself; null after the last.
inline QDomElement nextElement(const QDomNode &root, QDomNode node)
{
    QDomElement next = node.firstChildElement();
    for (; next.isNull() && node != root; node = node.parentNode())
        next = node.nextSiblingElement();
    return next;
}

/// The elements below \a parent with this tag, in document order. Unlike the live list of
/// elementsByTagName(), the copy stays as it is while the document changes.
inline QList<QDomElement> descendants(const QDomElement &parent, const QString &tag)
{
    if (parent.isNull())
        return {};
    const QDomNodeList nodes = parent.elementsByTagName(tag);
    QList<QDomElement> elements;
    elements.reserve(nodes.size());
    for (int i = 0; i < nodes.size(); ++i)
        elements.append(nodes.at(i).toElement());
    return elements;
}

/// The texts of \a element outside the elements in it, each with its white space simplified, those of white space
/// alone left out. In a format whose element reads its attributes and its parts alone, they are what a part that lost
/// its '<' leaves, as "level gain="4"/>".
inline QStringList ownTexts(const QDomElement &element)
{
    QStringList texts;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (const QString text = node.nodeValue().simplified(); node.isText() && !text.isEmpty())
            texts << text;
    }
    return texts;
}

/// Those texts in one.
inline QString ownText(const QDomElement &element)
{
    return ownTexts(element).join(QLatin1Char(' '));
}

} // namespace ZDomUtil
