#include "core/device/files/zmarviloxfileindex.h"
#include "core/recording/pcode/zpcodescript.h"
#include "fuzz/fuzztargets.h"
#include "gui/tools/filemanager/zfilesystemexport.h"
#include "gui/tools/filemanager/zmarviloxfile.h"
#include "gui/tools/protocol/zusbcapture.h"
#include "report/ztrtdocument.h"

#include <QBuffer>
#include <QtEndian>

// A program text as the file editor assembles it, and its listing back again.
void FuzzTargets::pcodeAssemble(const QByteArray &bytes)
{
    ZPcodeScript script(QString::fromLatin1(bytes));
    ZPcodeScript::disassemble(script.assemble());
}

// Byte code as it comes from an analyser, and its listing assembled again, as the file editor does. Listed and
// assembled over and over, a program comes to rest: a constant that changed each time, as one assembled from the
// digits of a float did, would be a program changed by opening and saving it. The first two rounds may change the
// bytes: those after the end of a string, which the analyser passes over, become zeros, a mantissa listed as negative
// ("Mantissas above 32767 are listed as negative") is written as such, and a constant with the fewest digits dropped.
void FuzzTargets::pcodeDisassemble(const QByteArray &bytes)
{
    QByteArray code = bytes;
    for (int round = 0; round < 3; ++round) {
        ZPcodeScript listing = ZPcodeScript::disassemble(code);
        const QByteArray assembled = listing.assemble();
        if (listing.errorPosition() != 0 || assembled.isEmpty())
            return;
        if (round == 2 && assembled != code)
            qFatal("A program listed and assembled again is assembled otherwise");
        code = assembled;
    }
}

// An export as the file manager imports it: each record becomes a raw file to be written to the analyser. What is
// read, written again, reads back the same.
void FuzzTargets::filesystemExport(const QByteArray &bytes)
{
    const auto records = ZFilesystemExport::parse(bytes);
    if (!records)
        return;
    for (const auto &[fileId, content] : *records) {
        const ZMarviloxFile file = {fileId, QStringLiteral("import"), content, MarviloxFileType::RawData};
        file.serialize();
    }
    if (ZFilesystemExport::parse(ZFilesystemExport::serialize(*records)) != records)
        qFatal("An export does not read back as it was written");
}

// The first two bytes are the file id; of the third, the lowest bit is the family and the next two choose an edit.
// The rest is the file, shown as the file manager shows it, edited as a user would, and made into bytes again. The
// index names a few user files, with ids from the input too.
void FuzzTargets::fileEditor(const QByteArray &bytes)
{
    if (bytes.size() < 3)
        return;
    const quint16 fileId = qFromBigEndian<quint16>(bytes.constData());
    const auto flags = quint8(bytes[2]);
    const bool lowFrequency = flags & 1;
    ZMarviloxFileIndex index;
    index.insert(fileId, QStringLiteral("input"));
    ZMarviloxFile file = ZMarviloxFile::fromDevice(fileId, bytes.mid(3), lowFrequency, index);
    file.text();
    file.serialize();

    enum Edit { AppendLine, RemoveLast, ShowAsHexadecimal, ShowAsProgram };
    switch (Edit(flags >> 1 & 3)) {
    case AppendLine:
        file.data += '\n';
        break;
    case RemoveLast:
        file.data.chop(1);
        break;
    case ShowAsHexadecimal:
        file.fileType = MarviloxFileType::Hexadecimal;
        break;
    case ShowAsProgram:
        file.fileType = MarviloxFileType::PcodeSource;
        break;
    }
    file.isAsRead();
    bool ok = false;
    const QByteArray written = file.serialize(&ok);
    // A line added to the digits of a file shown as such adds no byte.
    if (Edit(flags >> 1 & 3) == AppendLine && file.fileType == MarviloxFileType::Hexadecimal
        && !file.origin->bytes.isEmpty() && written != file.origin->bytes)
        qFatal("A file shown in hexadecimal is written otherwise than read");
}

// A capture of either direction.
void FuzzTargets::usbCapture(const QByteArray &bytes)
{
    for (const ZUsbCapture::Table *table : {&ZUsbCapture::_commands, &ZUsbCapture::_replies}) {
        // As the protocol viewer opens a file: it asks first whether it is a capture of that direction at all.
        ZUsbCapture::whyNoCapture(bytes, *table);
        for (const ZUsbCapture::Frame &frame : ZUsbCapture::split(bytes, *table))
            ZUsbCapture::fieldText(frame);
        ZUsbCapture::toHtml(bytes, *table);
        ZUsbCapture::toHtml(bytes, *table, /*includeData=*/false);
    }
}

// A template as the editor loads it, with its tokens, and as trq-report loads it, with values for them.
void FuzzTargets::reportTemplate(const QByteArray &bytes)
{
    const QMap<QString, QString> noValues;
    const QMap<QString, QString> values{{QStringLiteral("MARVILOX_SERIAL"), QStringLiteral("1")}};
    for (const auto *given : {&noValues, &values}) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        ZTrtDocument document;
        document.loadTemplateDocument(&buffer, *given);
    }
}
