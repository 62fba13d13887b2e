// Choosing the reader that suits the input.

#include "core/recording/tdr/ztdrdocument_p.h"
#include "core/util/zdomutil.h"

#include <QDomDocument>

namespace {

constexpr qint64 MaxWholeSize = 10 * 1024 * 1024;

QString &errorMsg()
{
    static QString text;
    return text;
}

ZTdrDocument *fail(const QString &text)
{
    errorMsg() = text;
    return nullptr;
}

ZTdrDocument *failToParse(const QXmlStreamReader &xml)
{
    return fail(QStringLiteral("can't set xml content: %1 (%2:%3)")
                    .arg(xml.errorString(), QString::number(xml.lineNumber()), QString::number(xml.columnNumber())));
}

QDomElement newElement(QDomDocument &tree, const QXmlStreamReader &xml)
{
    QDomElement element = tree.createElement(xml.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

/// Adds the elements and texts of @p xml to @p root, up to the first fault. Unlike setContent() it bounds the depth.
void buildTree(QXmlStreamReader &xml, QDomDocument &tree, const QDomElement &root)
{
    QDomNode parent = root;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            parent = parent.appendChild(newElement(tree, xml));
            // A DOM tree is walked and freed by recursion, so its depth must not be up to the file.
            if (++depth > ZDomUtil::MaxNestingDepth)
                xml.raiseError(QStringLiteral("Elements are nested too deeply."));
        } else if (xml.isEndElement()) {
            parent = parent.parentNode();
            --depth;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            parent.appendChild(tree.createTextNode(xml.text().toString()));
        }
    }
}

/// A device for a streaming document to own.
QBuffer *newBuffer(const QByteArray &data)
{
    auto *buffer = new QBuffer;
    buffer->setData(data);
    return buffer;
}

ZTdrDocument *readWhole(const QByteArray &data, bool fragment)
{
    // From a device the reader decodes piece by piece, which is faster than all at once.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    xml.setNamespaceProcessing(false);

    QDomDocument tree;
    const QDomElement root = tree.appendChild(tree.createElement(QStringLiteral("root"))).toElement();
    buildTree(xml, tree, root);
    const QDomElement documentElement = root.firstChildElement();
    const bool isRecording = documentElement.tagName() == ZTdrFormat::Tag::Root;

    // What a crash of the recording program leaves. Only the streaming reader can make use of it.
    if (!fragment && isRecording && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return new ZTdrDocument(newBuffer(data));
    if (xml.hasError())
        return failToParse(xml);
    if (!fragment && !isRecording)
        return fail(QStringLiteral("no TrqDataRecording element"));
    return new ZTdrDocument(isRecording ? documentElement : root);
}

} // namespace

ZTdrDocument *ZTdrDocument::fromXml(QIODevice *device, bool fragment)
{
    errorMsg().clear();
    if (!device || !(device->isReadable() || device->open(QIODevice::ReadOnly)))
        return fail(QStringLiteral("can't read from input device"));
    if (fragment || (!device->isSequential() && device->size() <= MaxWholeSize))
        return readWhole(device->readAll(), fragment);

    auto document = std::make_unique<ZTdrDocument>(device);
    if (document->d->stream->foundElement())
        return document.release();
    document->d->device.clear(); // After a failure the device is still the caller's.
    return failToParse(document->d->stream->xml());
}

ZTdrDocument *ZTdrDocument::fromXml(QByteArray *data, bool fragment)
{
    std::unique_ptr<QBuffer> buffer(data ? newBuffer(*data) : nullptr);
    ZTdrDocument *document = fromXml(buffer.get(), fragment);
    if (document && document->d->device == buffer.get())
        Q_UNUSED(buffer.release());
    return document;
}

QString ZTdrDocument::lastError()
{
    return errorMsg();
}
