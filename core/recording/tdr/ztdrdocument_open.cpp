// Choosing the reader that suits the input.

#include "core/recording/tdr/ztdrdocument_p.h"
#include "core/recording/tdr/ztdrskimmer_p.h"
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

ZTdrDocument *failToParse(const QString &reason, const QXmlStreamReader &xml)
{
    return fail(QStringLiteral("can't set xml content: %1 (%2:%3)")
                    .arg(reason, QString::number(xml.lineNumber()), QString::number(xml.columnNumber())));
}

QDomElement newElement(QDomDocument &tree, const QXmlStreamReader &xml)
{
    QDomElement element = tree.createElement(xml.qualifiedName().toString());
    for (const QXmlStreamAttribute &attribute : xml.attributes())
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

/**
 * Takes out what was still open at a fault, from the innermost open element at @p depth outward: a sweep counts
 * only whole, and so does each setting, as in the streaming reader. The recording and its sections stay.
 */
void dropIncomplete(QDomNode open, int depth)
{
    constexpr int SectionDepth = 2;
    QDomNode incomplete;
    for (int level = depth; level >= SectionDepth; --level, open = open.parentNode()) {
        if (open.nodeName() == ZTdrFormat::Tag::Sweep || (level == depth && level > SectionDepth))
            incomplete = open;
    }
    if (!incomplete.isNull())
        incomplete.parentNode().removeChild(incomplete);
}

/**
 * Adds the elements and texts of @p xml to @p root, up to the first fault, without what the fault has cut short.
 * Unlike setContent() it bounds the depth.
 */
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
    if (xml.hasError())
        dropIncomplete(parent, depth);
}

/// A device for a streaming document to own.
QBuffer *newBuffer(const QByteArray &data)
{
    auto *buffer = new QBuffer;
    buffer->setData(data);
    return buffer;
}

/// @p fault is set for a recording that opens although it was cut off or is damaged.
ZTdrDocument *readWhole(const QByteArray &data, bool fragment, ZTdrDocument::ReadFault *fault)
{
    // From a device the reader decodes piece by piece, which is faster than all at once.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    ZTdrSkimmer input(&buffer, ZTdrSkimmer::KeepLists);
    QXmlStreamReader xml(&input);
    xml.setNamespaceProcessing(false);

    QDomDocument tree;
    const QDomElement root = tree.appendChild(tree.createElement(QStringLiteral("root"))).toElement();
    buildTree(xml, tree, root);
    const QDomElement documentElement = root.firstChildElement();
    const bool isRecording = documentElement.tagName() == ZTdrFormat::Tag::Root;

    // What a crash of the recording program or a damaged disk leaves; too deep a nesting is no recording.
    const ZTdrDocument::ReadFault found = ZTdrFormat::readFault(xml, input.endedAtBadEncoding());
    if (!fragment && isRecording && xml.hasError() && xml.error() != QXmlStreamReader::CustomError)
        *fault = found;
    else if (xml.hasError())
        return failToParse(found.reason, xml);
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
    if (fragment || (!device->isSequential() && device->size() <= MaxWholeSize)) {
        ZTdrDocument::ReadFault fault;
        ZTdrDocument *document = readWhole(device->readAll(), fragment, &fault);
        if (document)
            document->d->content.fault = fault;
        return document;
    }

    auto document = std::make_unique<ZTdrDocument>(device);
    if (document->d->stream->foundElement())
        return document.release();
    document->d->device.clear(); // After a failure the device is still the caller's.
    return failToParse(document->d->content.fault.reason, document->d->stream->xml());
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
