#include "core/util/zdomutil.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

/// Whether the elements of @p xml nest deeper than the limit; if so, where. Other faults are left to the DOM parser.
bool isNestedTooDeeply(const QByteArray &xml, int *line, int *column)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > ZDomUtil::MaxNestingDepth) {
            *line = int(reader.lineNumber());
            *column = int(reader.columnNumber());
            return true;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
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
    QVector<uint> kept;
    kept.reserve(codes.size());
    for (const uint code : codes) {
        if (!isForbidden(code))
            kept.append(code);
        else if (!replacement.isNull())
            kept.append(replacement.unicode());
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

QByteArray ZDomUtil::toXml(const QDomDocument &document, int indentation)
{
    const QTextCodec *codec = declaredCodec(document);
    XmlWriter writer(codec, indentation);
    writer.writeDocument(document);
    return codec->fromUnicode(writer.text);
}

bool ZDomUtil::setContent(QDomDocument &document, const QByteArray &xml, QString *errorMessage, int *errorLine,
                          int *errorColumn)
{
    int line = 0;
    int column = 0;
    if (!isNestedTooDeeply(xml, &line, &column))
        return document.setContent(xml, false, errorMessage, errorLine, errorColumn);

    if (errorMessage)
        *errorMessage = QStringLiteral("elements nested more than %1 deep").arg(MaxNestingDepth);
    if (errorLine)
        *errorLine = line;
    if (errorColumn)
        *errorColumn = column;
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
