// Choosing the reader that suits the input.

#include "core/recording/tdr/ztdrdocument_p.h"

#include <QDomDocument>

namespace {

constexpr qint64 MaxWholeSize = 10 * 1024 * 1024;
// A DOM tree is walked and freed by recursion, so its depth must not be up to the file.
constexpr int MaxNestingDepth = 256;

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

/// Reads @p xml to its end or its first fault, and returns the name of the document element.
QString checkSyntax(QXmlStreamReader &xml)
{
    QString rootName;
    int depth = 0;
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && depth == 0)
            rootName = xml.qualifiedName().toString();
        depth += int(xml.isStartElement()) - int(xml.isEndElement());
        if (depth > MaxNestingDepth)
            xml.raiseError(QStringLiteral("Elements are nested too deeply."));
    }
    return rootName;
}

/// A device for a streaming document to own.
QBuffer *newBuffer(const QByteArray &data)
{
    auto *buffer = new QBuffer;
    buffer->setData(data);
    return buffer;
}

ZTdrDocument *readTree(const QByteArray &wellFormedXml)
{
    QXmlStreamReader xml(wellFormedXml);
    xml.setNamespaceProcessing(false);
    QDomDocument tree;
    if (!tree.setContent(&xml, false))
        return failToParse(xml);

    const QDomElement documentElement = tree.documentElement();
    if (documentElement.tagName() == ZTdrFormat::Tag::Root)
        return new ZTdrDocument(documentElement);
    QDomElement root = tree.createElement(QStringLiteral("root"));
    root.appendChild(documentElement);
    return new ZTdrDocument(root);
}

ZTdrDocument *readWhole(const QByteArray &data, bool fragment)
{
    QXmlStreamReader xml(data);
    const bool isRecording = checkSyntax(xml) == ZTdrFormat::Tag::Root;

    // What a crash of the recording program leaves. Only the streaming reader can make use of it.
    if (!fragment && isRecording && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return new ZTdrDocument(newBuffer(data));
    if (xml.hasError())
        return failToParse(xml);
    if (!fragment && !isRecording)
        return fail(QStringLiteral("no TrqDataRecording element"));
    return readTree(data);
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
