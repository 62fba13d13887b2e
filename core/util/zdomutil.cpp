#include "core/util/zdomutil.h"

#include "core/util/zfileutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace {

/// Where a document cannot be read as it is written: what is wrong and where.
struct Fault
{
    QString message;
    int line = 0;
    int column = 0;
};

Fault tooDeep(int line, int column)
{
    return {QStringLiteral("elements nested more than %1 deep").arg(ZDomUtil::MaxNestingDepth), line, column};
}

/// The end of what begins at @p from and ends with @p end, or the end of @p xml.
int skipPast(const QByteArray &xml, int from, const char *end)
{
    const int at = xml.indexOf(end, from);
    return at < 0 ? xml.size() : at + int(qstrlen(end));
}

/// The end of the declaration whose internal subset begins at @p from: its "]", white space and ">".
int pastSubset(const QByteArray &xml, int from)
{
    for (int close = xml.indexOf(']', from); close >= 0; close = xml.indexOf(']', close + 1)) {
        int end = close + 1;
        while (end < xml.size() && QChar::isSpace(uchar(xml[end])))
            ++end;
        if (end < xml.size() && xml[end] == '>')
            return end + 1;
    }
    return xml.size();
}

/**
 * The first element of @p xml nested deeper than the limit, counted in its bytes, for what the stream reader stops at
 * and Qt's parser reads all the same: text in Latin-1, a control character, an entity that is not declared. Comments,
 * character data, instructions and declarations hold no element; a '>' within quotes ends no tag.
 */
std::optional<Fault> nestedTooDeeplyInBytes(const QByteArray &xml)
{
    const char *const bytes = xml.constData();
    const int size = xml.size();
    int depth = 0;
    int line = 1;
    int lineStart = 0;
    // Moves on to @p to, counting the lines passed.
    const auto moveTo = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (bytes[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return to;
    };
    const auto startsWith = [&](int at, const char *text) { return qstrncmp(bytes + at, text, qstrlen(text)) == 0; };
    for (int i = 0; i < size;) {
        if (bytes[i] != '<') {
            i = moveTo(i, i + 1);
        } else if (startsWith(i, "<!--")) {
            i = moveTo(i, skipPast(xml, i + 4, "-->"));
        } else if (startsWith(i, "<![CDATA[")) {
            i = moveTo(i, skipPast(xml, i + 9, "]]>"));
        } else if (startsWith(i, "<?")) {
            i = moveTo(i, skipPast(xml, i + 2, "?>"));
        } else if (startsWith(i, "<!")) {
            const int subset = xml.indexOf('[', i);
            const int close = xml.indexOf('>', i);
            i = moveTo(i, subset >= 0 && subset < close ? pastSubset(xml, subset) : skipPast(xml, i, ">"));
        } else if (startsWith(i, "</")) {
            --depth;
            i = moveTo(i, skipPast(xml, i, ">"));
        } else {
            const int column = i - lineStart + 1;
            const int tagLine = line;
            char quote = 0;
            int end = i + 1;
            for (; end < size && (quote != 0 || bytes[end] != '>'); ++end) {
                if (quote != 0 ? bytes[end] == quote : (bytes[end] == '"' || bytes[end] == '\''))
                    quote = quote != 0 ? char(0) : bytes[end];
            }
            if ((end >= size || bytes[end - 1] != '/') && ++depth > ZDomUtil::MaxNestingDepth)
                return tooDeep(tagLine, column);
            i = moveTo(i, std::min(end + 1, size));
        }
    }
    return std::nullopt;
}

/// The name of the attribute that @p error of the stream reader finds written twice in one element; empty for another
/// error. Qt's parser keeps one of the two without a word.
QString redefinedAttribute(const QString &error)
{
    const QString pattern = QCoreApplication::translate("QXmlStream", "Attribute '%1' redefined.");
    const int at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return {};
    const QStringRef before = pattern.leftRef(at);
    const QStringRef after = pattern.midRef(at + 2);
    if (error.size() <= before.size() + after.size() || !error.startsWith(before) || !error.endsWith(after))
        return {};
    return error.mid(before.size(), error.size() - before.size() - after.size());
}

/**
 * What keeps @p xml from being read: elements nested deeper than the limit, as Qt's parser recurses for each level and
 * would overflow the stack, or an attribute written twice in one element. Other faults are left to Qt's parser.
 */
std::optional<Fault> unreadable(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    // A prefix that no namespace declares is no fault to Qt's parser, which reads without namespaces too.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > ZDomUtil::MaxNestingDepth)
            return tooDeep(int(reader.lineNumber()), int(reader.columnNumber()));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return std::nullopt;
    if (const QString name = redefinedAttribute(reader.errorString()); !name.isEmpty()) {
        return Fault{QStringLiteral("the attribute '%1' is written twice in one element").arg(name),
                     int(reader.lineNumber()), int(reader.columnNumber())};
    }
    // The stream reader stops here, and Qt's parser goes on.
    return nestedTooDeeplyInBytes(xml);
}

/**
 * The first noncharacter U+FFFE or U+FFFF of @p utf8, where Qt's parser has stopped at it with @p error: it marks the
 * end of its input with them, and so takes one in a text or an attribute for the end of the file, which it then calls
 * cut short. The position is that of the character, its column counted in characters.
 */
std::optional<Fault> nonCharacterTakenForTheEnd(const QByteArray &utf8, const QString &error)
{
    if (error != QCoreApplication::translate("QXml", "unexpected end of file"))
        return std::nullopt;
    int at = -1;
    for (const char *bytes : {"\xef\xbf\xbe", "\xef\xbf\xbf"}) {
        const int found = utf8.indexOf(bytes);
        at = found >= 0 && (at < 0 || found < at) ? found : at;
    }
    if (at < 0)
        return std::nullopt;
    const int lineStart = utf8.lastIndexOf('\n', at) + 1;
    const int continuations = int(std::count_if(utf8.cbegin() + lineStart, utf8.cbegin() + at,
                                                [](char byte) { return (uchar(byte) & 0xC0) == 0x80; }));
    const QLatin1String code(uchar(utf8[at + 2]) == 0xBE ? "FFFE" : "FFFF");
    return Fault{QStringLiteral("the character U+%1, which XML cannot hold").arg(code),
                 int(utf8.left(at).count('\n')) + 1, at - lineStart - continuations + 1};
}

/// The IANA number of UTF-8.
constexpr int Utf8Mib = 106;

/// The codec that the document's XML declaration names, or else UTF-8.
QTextCodec *declaredCodec(const QDomDocument &document)
{
    static const QRegularExpression encoding(QStringLiteral(R"re(encoding\s*=\s*(?:"([^"]*)"|'([^']*)'))re"));

    const QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
    if (!declaration.isNull() && declaration.target() == QLatin1String("xml")) {
        const QRegularExpressionMatch match = encoding.match(declaration.data());
        const QString name = match.captured(1) + match.captured(2);
        if (QTextCodec *codec = name.isEmpty() ? nullptr : QTextCodec::codecForName(name.toLatin1()))
            return codec;
    }
    return QTextCodec::codecForName("UTF-8");
}

/// Writes nodes as QDomNode::save() does: no white space is added next to a text, where it would change the text.
class XmlWriter
{
public:
    XmlWriter(const QTextCodec *codec, int indentation)
        : m_codec(codec)
        , m_encodesAll(codec->mibEnum() == Utf8Mib)
        , m_indentation(indentation)
    {
    }

    void writeDocument(const QDomDocument &document)
    {
        bool typeWritten = false;
        for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!typeWritten && !isDeclaration(node)) {
                writeDocumentType(document.doctype());
                typeWritten = true;
            }
            writeNode(node, 0);
        }
    }

    QString text;

private:
    static bool isDeclaration(const QDomNode &node)
    {
        return node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml");
    }
    static bool isText(const QDomNode &node) { return node.isText() || node.isCDATASection(); }
    static QString quoted(const QString &value)
    {
        const QChar quote = value.contains(QLatin1Char('\'')) ? QLatin1Char('"') : QLatin1Char('\'');
        return quote + value + quote;
    }

    void writeNode(const QDomNode &node, int depth)
    {
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            return writeElement(node.toElement(), depth);
        case QDomNode::TextNode:
            appendEscaped(node.nodeValue(), false);
            return;
        case QDomNode::CDATASectionNode:
            text += QLatin1String("<![CDATA[")
                  + ZDomUtil::withoutForbiddenCharacters(node.nodeValue())
                        .replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"))
                  + QLatin1String("]]>");
            return;
        case QDomNode::CommentNode:
            writeComment(node, depth);
            return;
        case QDomNode::ProcessingInstructionNode: {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            text += QLatin1String("<?") + instruction.target() + QLatin1Char(' ') + instruction.data()
                  + QLatin1String("?>\n");
            return;
        }
        case QDomNode::EntityReferenceNode:
            text += QLatin1Char('&') + node.nodeName() + QLatin1Char(';');
            return;
        default:
            return;
        }
    }

    void writeDocumentType(const QDomDocumentType &type)
    {
        if (type.name().isEmpty())
            return;
        text += QLatin1String("<!DOCTYPE ") + type.name();
        if (!type.publicId().isNull()) {
            text += QLatin1String(" PUBLIC ") + quoted(type.publicId());
            if (!type.systemId().isNull())
                text += QLatin1Char(' ') + quoted(type.systemId());
        } else if (!type.systemId().isNull()) {
            text += QLatin1String(" SYSTEM ") + quoted(type.systemId());
        }
        if (!type.internalSubset().isEmpty())
            text += QLatin1String(" [\n") + type.internalSubset() + QLatin1Char(']');
        text += QLatin1String(">\n");
    }

    void writeComment(const QDomNode &comment, int depth)
    {
        if (!isText(comment.previousSibling()))
            text += indent(depth);
        const QString value = ZDomUtil::withoutForbiddenCharacters(comment.nodeValue());
        text += QLatin1String("<!--") + value;
        if (value.endsWith(QLatin1Char('-')))
            text += QLatin1Char(' ');
        text += QLatin1String("-->");
        if (!isText(comment.nextSibling()))
            text += QLatin1Char('\n');
    }

    void writeElement(const QDomElement &element, int depth)
    {
        if (!isText(element.previousSibling()))
            text += indent(depth);
        text += QLatin1Char('<') + element.tagName();

        const QDomNamedNodeMap attributes = element.attributes();
        QList<QDomAttr> sorted;
        sorted.reserve(attributes.count());
        for (int i = 0; i < attributes.count(); ++i)
            sorted.append(attributes.item(i).toAttr());
        std::sort(sorted.begin(), sorted.end(),
                  [](const QDomAttr &a, const QDomAttr &b) { return a.name() < b.name(); });
        for (const QDomAttr &attribute : std::as_const(sorted)) {
            text += QLatin1Char(' ') + attribute.name() + QLatin1String("=\"");
            appendEscaped(attribute.value(), true);
            text += QLatin1Char('"');
        }

        if (element.hasChildNodes()) {
            text += QLatin1Char('>');
            if (!isText(element.firstChild()))
                text += QLatin1Char('\n');
            for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
                writeNode(child, depth + 1);
            if (!isText(element.lastChild()))
                text += indent(depth);
            text += QLatin1String("</") + element.tagName() + QLatin1Char('>');
        } else {
            text += QLatin1String("/>");
        }
        if (!isText(element.nextSibling()))
            text += QLatin1Char('\n');
    }

    QString indent(int depth) const { return QString(std::max(m_indentation, 0) * depth, QLatin1Char(' ')); }

    /// In an attribute, line ends and tabs are written as references, which a reader does not turn into blanks.
    void appendEscaped(const QString &value, bool inAttribute)
    {
        for (const QChar c : ZDomUtil::withoutForbiddenCharacters(value)) {
            if (c == QLatin1Char('<'))
                text += QLatin1String("&lt;");
            else if (inAttribute && c == QLatin1Char('"'))
                text += QLatin1String("&quot;");
            else if (c == QLatin1Char('&'))
                text += QLatin1String("&amp;");
            else if (c == QLatin1Char('>') && text.endsWith(QLatin1String("]]")))
                text += QLatin1String("&gt;");
            else if ((inAttribute && (c == u'\n' || c == u'\r' || c == u'\t')) || !canEncode(c))
                text += characterReference(c);
            else
                text += c;
        }
    }

    /// UTF-8 encodes every character, and a character pair beyond 16 bits as a whole.
    bool canEncode(QChar c) const { return m_encodesAll || m_codec->canEncode(c); }

    static QString characterReference(QChar c)
    {
        return QLatin1String("&#x") + QString::number(c.unicode(), 16) + QLatin1Char(';');
    }

    const QTextCodec *m_codec;
    const bool m_encodesAll;
    const int m_indentation;
};

} // namespace

QString ZDomUtil::withoutForbiddenCharacters(const QString &text, QChar replacement)
{
    const auto isForbidden = [](uint code) {
        const bool isControl = code < ' ' && code != '\t' && code != '\n' && code != '\r';
        return isControl || code == 0xFFFE || code == 0xFFFF;
    };
    const QVector<uint> codes = text.toUcs4(); // Replaces unpaired surrogates.
    // Built by hand: QString::fromUcs4() takes a U+FEFF at the start for a byte order mark and leaves it out, which
    // would make a frequency such as "\uFEFF900" that cannot be read one that can.
    QString kept;
    kept.reserve(text.size());
    for (uint code : codes) {
        if (isForbidden(code)) {
            if (replacement.isNull())
                continue;
            code = replacement.unicode();
        }
        if (QChar::requiresSurrogates(code)) {
            kept += QChar(QChar::highSurrogate(code));
            kept += QChar(QChar::lowSurrogate(code));
        } else {
            kept += QChar(code);
        }
    }
    return kept;
}

QByteArray ZDomUtil::toXml(const QDomDocument &document, int indentation)
{
    const QTextCodec *codec = declaredCodec(document);
    XmlWriter writer(codec, indentation);
    writer.writeDocument(document);
    return codec->fromUnicode(writer.text);
}

QByteArray ZDomUtil::inUtf8(const QByteArray &xml)
{
    static const QRegularExpression declared(
        QStringLiteral(R"(^((?:\x{EF}\x{BB}\x{BF})?\s*<\?xml\s[^>]*?encoding\s*=\s*)(['"])[^'"]*\2)"));
    const QString namingUtf8 = QStringLiteral("\\1\\2UTF-8\\2");
    if (ZFileUtil::wideEncodingOf(xml))
        return ZFileUtil::decodeText(xml).replace(declared, namingUtf8).toUtf8();
    // Its bytes stay as they are, the mark too, so that bytes in it that are not UTF-8 can still be told.
    if (xml.startsWith("\xef\xbb\xbf")) {
        constexpr int DeclarationRoom = 256;
        const QString head = QString::fromLatin1(xml.left(DeclarationRoom));
        return QString(head).replace(declared, namingUtf8).toLatin1() + xml.mid(DeclarationRoom);
    }
    return xml;
}

bool ZDomUtil::setContent(QDomDocument &document, const QByteArray &xml, QString *errorMessage, int *errorLine,
                          int *errorColumn)
{
    const QByteArray utf8 = inUtf8(xml);
    std::optional<Fault> fault = unreadable(utf8);
    if (!fault) {
        QString message;
        if (document.setContent(utf8, false, &message, errorLine, errorColumn))
            return true;
        fault = nonCharacterTakenForTheEnd(utf8, message);
        if (!fault) {
            if (errorMessage)
                *errorMessage = message;
            return false;
        }
    }

    if (errorMessage)
        *errorMessage = fault->message;
    if (errorLine)
        *errorLine = fault->line;
    if (errorColumn)
        *errorColumn = fault->column;
    return false;
}

bool ZDomUtil::readFile(QDomDocument &document, const QString &fileName, QString *why)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (setContent(document, &file, &message, &line, &column))
        return true;
    if (why)
        *why = QStringLiteral("%1 at line %2, column %3").arg(message).arg(line).arg(column);
    return false;
}

bool ZDomUtil::setContent(QDomDocument &document, QIODevice *device, QString *errorMessage, int *errorLine,
                          int *errorColumn)
{
    if (!device || !(device->isOpen() || device->open(QIODevice::ReadOnly))) {
        if (errorMessage)
            *errorMessage = QStringLiteral("cannot read the input");
        return false;
    }
    return setContent(document, device->readAll(), errorMessage, errorLine, errorColumn);
}
