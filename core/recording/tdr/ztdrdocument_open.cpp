// Choosing the reader that suits the input.

#include "core/recording/tdr/ztdrdocument_p.h"
#include "core/recording/tdr/ztdrskimmer_p.h"
#include "core/recording/tdr/ztdrtree_p.h"
#include "core/util/zfileutil.h"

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

/// What to add to the failure of reading @p head, the first bytes of a file, where it is a recording in an archive or
/// in UTF-16: its XML error alone ("incorrectly encoded content") does not say what to do.
QString packedHint(const QByteArray &head)
{
    if (head.startsWith("\x1f\x8b"))
        return QStringLiteral(
            "; it is compressed with gzip, and can be read once unpacked (gunzip, or zcat into a pipe)");
    if (head.startsWith("PK\x03\x04"))
        return QStringLiteral("; it is a zip archive, and a recording in it can be read once unpacked");
    // As an editor saves it under the recorder's declaration of UTF-8, which the XML reader then follows.
    if (const char *encoding = ZFileUtil::wideEncodingOf(head))
        return QStringLiteral("; it is written in %1, as an editor may save it, and can be read once saved as UTF-8")
            .arg(QLatin1String(encoding));
    return {};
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
    ZTdrTree::appendContent(xml, root, 0);
    const QDomElement documentElement = root.firstChildElement();
    const bool isRecording = documentElement.tagName() == ZTdrFormat::Tag::Root;

    // What a crash of the recording program or a damaged disk leaves; too deep a nesting is no recording.
    const ZTdrDocument::ReadFault found = ZTdrFormat::readFault(
        xml, input.endedAtBadEncoding(), input.endedAtZeroBytes(), input.endedAtForbiddenCharacter());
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
    const QByteArray head = device->peek(4);
    if (fragment || (!device->isSequential() && device->size() <= MaxWholeSize)) {
        ZTdrDocument::ReadFault fault;
        ZTdrDocument *document = readWhole(device->readAll(), fragment, &fault);
        if (document)
            document->d->content.fault = fault;
        else
            errorMsg() += packedHint(head);
        return document;
    }

    auto document = std::make_unique<ZTdrDocument>(device);
    if (document->d->stream->foundElement())
        return document.release();
    document->d->device.clear(); // After a failure the device is still the caller's.
    failToParse(document->d->content.fault.reason, document->d->stream->xml());
    errorMsg() += packedHint(head);
    return nullptr;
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
