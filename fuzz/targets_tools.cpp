#include "core/device/files/zmarviloxfileindex.h"
#include "core/recording/pcode/zpcodescript.h"
#include "core/server/zserverconfig.h"
#include "core/util/zdomutil.h"
#include "fuzz/fuzztargets.h"
#include "fuzz/tempfile.h"
#include "gui/tools/filemanager/zfilesystemexport.h"
#include "gui/tools/filemanager/zmarviloxfile.h"
#include "gui/tools/protocol/zusbcapture.h"
#include "report/ztrtdocument.h"

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

// A program text as the file editor assembles it, and its listing back again, which reads as itself once assembled:
// a constant that the listing reads otherwise than the assembler meant it, as a mantissa above 32767 that it reads
// as negative, would be a program that does not do what its listing says. A jump to the end of the program, which
// the listing writes as BAD-LABEL, cannot be assembled again.
void FuzzTargets::pcodeAssemble(const QByteArray &bytes)
{
    ZPcodeScript script(QString::fromLatin1(bytes));
    const QByteArray code = script.assemble();
    ZPcodeScript listing = ZPcodeScript::disassemble(code);
    if (code.isEmpty() || listing.errorPosition() != 0 || listing.text().contains(QLatin1String("BAD-LABEL")))
        return;
    const QString again = ZPcodeScript::disassemble(listing.assemble()).text();
    if (again != listing.text()) {
        std::fprintf(stderr, "Listed:\n%s\nAssembled and listed again:\n%s\n", qPrintable(listing.text()),
                     qPrintable(again));
        qFatal("A program's listing, assembled again, is listed otherwise");
    }
}

// Byte code as it comes from an analyser, and its listing assembled again, as the file editor does. Listed and
// assembled over and over, a program comes to rest: a constant that changed each time, as one assembled from the
// digits of a float did, would be a program changed by opening and saving it. The first two rounds may change the
// bytes: those after the end of a string, which the analyser passes over, become zeros, a mantissa above 32767, which
// is listed as negative, is written as such, and a constant with the fewest digits dropped.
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

// A template as the editor loads it, with its tokens, and as trq-report loads it, with values for them. What the
// editor saves of a template, it loads with the same pages and tokens, and saves again as it saved it: the first
// saving may change the file, as the editor writes each element as it understood it.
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

    struct Saved
    {
        bool loaded = false;
        int pages = 0;
        QStringList tokens;
        QByteArray bytes;
    };
    const auto loadAndSave = [](QByteArray text) {
        Saved saved;
        QBuffer input(&text);
        input.open(QIODevice::ReadOnly);
        ZTrtDocument document;
        saved.loaded = document.loadTemplateDocument(&input);
        saved.pages = document.pageCount();
        saved.tokens = document.variables().keys();
        QBuffer output(&saved.bytes);
        output.open(QIODevice::WriteOnly);
        if (saved.loaded && !document.saveTemplateDocument(&output))
            qFatal("A template that was loaded cannot be saved");
        return saved;
    };
    const Saved first = loadAndSave(bytes);
    if (!first.loaded)
        return;
    const Saved second = loadAndSave(first.bytes);
    const Saved third = loadAndSave(second.bytes);
    // The editor leaves out of what it saves the characters that XML cannot hold, as the report does: what was
    // around them may then be a token.
    const QByteArray text = ZDomUtil::inUtf8(bytes);
    const QString decoded = QString::fromUtf8(text.constData(), int(text.size()));
    const bool holdsForbidden = ZDomUtil::withoutForbiddenCharacters(decoded) != decoded;
    // Each token of its text, wherever it stands, is one that the editor lists, as one that the report replaces.
    for (const QString &token : ZTrtObject::findVariableTokens(decoded)) {
        if (!first.tokens.contains(token))
            qFatal("A token of a template is none that it lists");
    }
    if (!second.loaded || second.pages != first.pages || (second.tokens != first.tokens && !holdsForbidden)) {
        std::fprintf(stderr, "%s\n", first.bytes.constData());
        qFatal("A template that was saved loads otherwise");
    }
    if (third.bytes != second.bytes) {
        std::fprintf(stderr, "%s\n----\n%s\n", second.bytes.constData(), third.bytes.constData());
        qFatal("A template saved, loaded and saved again is saved otherwise");
    }
}

// A task or trigger file as the server reads it, and each of its groups taken out, as a finished task is: the group is
// gone, and the others read as before. QSettings reads a '\\' or '/' in the name of a group or key as a group within
// another ("[a\\b]", "a\\b=1"), a ';' there as the beginning of a comment, and "[General]" as no group, as no task
// or trigger is named. A quote that no line closes, which the server tells, takes what follows into its value, so that
// taking out its group changes what the others read.
void FuzzTargets::iniGroups(const QByteArray &bytes)
{
    const QByteArray lines = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    for (const QByteArray &line : QByteArray(lines).replace('\r', '\n').split('\n')) {
        const int equals = line.trimmed().startsWith('[') ? -1 : line.indexOf('=');
        const QByteArray name = equals < 0 ? line : line.left(equals);
        const bool control = std::any_of(name.cbegin(), name.cend(), [](char c) { return uchar(c) < ' '; });
        const QByteArray lowered = name.toLower();
        if (control || name.contains('\\') || name.contains('/') || lowered.contains("%2f") || lowered.contains("%5c")
            || lowered.contains("%u002f") || lowered.contains("%u005c") || name.contains(';') || name.contains("eneral")
            || line.count('"') % 2 != 0)
            return;
    }
    // The file is read in the encoding of the whole: taken out, a group that is no UTF-8 may leave the rest one.
    const bool utf8 = QString::fromUtf8(bytes).toUtf8() == bytes;
    const auto read = [utf8](const QString &path) {
        QSettings settings(path, QSettings::IniFormat);
        if (utf8)
            settings.setIniCodec("UTF-8");
        QMap<QString, QString> values;
        for (const QString &key : settings.allKeys())
            values.insert(key, settings.value(key).toStringList().join(QLatin1Char('\n')));
        return std::make_pair(settings.childGroups(), values);
    };
    // Files of their own for each input and group: QSettings keeps what it read of a path while the size and the
    // time of the file stay the same, which another input written within the same millisecond may keep.
    static int run = 0;
    ++run;
    const QString path = writeFuzzFile(bytes, QStringLiteral("-%1.ini").arg(run));
    const auto [groups, values] = read(path);
    // Without a quote left open, nothing that the file writes is lost on its way through QSettings.
    {
        QSettings settings(path, QSettings::IniFormat);
        ZServerConfig::readAsWritten(settings);
        const ZServerConfig::IniDefects defects(settings);
        if (!defects.lostGroups().isEmpty())
            qFatal("A group that QSettings reads is told as lost");
        for (const QString &group : groups) {
            if (defects.of(group).contains(QLatin1String("is not read")))
                qFatal("A key that QSettings reads is told as lost");
        }
    }
    QFile::remove(path);
    for (int i = 0; i < std::min(int(groups.size()), 8); ++i) {
        const QString &group = groups.at(i);
        const QString copy = writeFuzzFile(bytes, QStringLiteral("-%1-%2.ini").arg(run).arg(i));
        if (!ZServerConfig::removeGroup(copy, group))
            qFatal("A group that QSettings reads cannot be taken out of its file");
        const auto [groupsLeft, valuesLeft] = read(copy);
        QFile::remove(copy);
        QMap<QString, QString> expected = values;
        for (auto value = expected.begin(); value != expected.end();) {
            if (value.key().startsWith(group + QLatin1Char('/')))
                value = expected.erase(value);
            else
                ++value;
        }
        if (groupsLeft.contains(group) || valuesLeft != expected)
            qFatal("A group taken out of its file leaves the others read otherwise");
    }
}
