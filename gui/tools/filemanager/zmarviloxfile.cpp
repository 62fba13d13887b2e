/*
 * Turns the bytes of a device file into a form that can be edited, and back into bytes.
 * fromDevice() picks the view by the file table, or by trial for an id that the table lacks, and
 * keeps the bytes together with that view as the origin. As long as data and type match the
 * origin, serialize() returns the kept bytes; after an edit it assembles the program, decodes the
 * digits or passes raw data on.
 */
#include "gui/tools/filemanager/zmarviloxfile.h"

#include "core/device/files/marviloxfiletable.h"
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/files/zmarviloxloggerdata.h"
#include "core/recording/pcode/zpcodescript.h"

#include <QCoreApplication>

namespace {

constexpr int BytesPerGroup = 2;
// Has to be a multiple of BytesPerGroup, or groupedHexadecimal() would step over the ends of
// lines.
constexpr int BytesPerLine = 16;

struct View
{
    MarviloxFileType type;
    QByteArray text;
};

QByteArray groupedHexadecimal(const QByteArray &bytes)
{
    QByteArray text;
    for (int i = 0; i < bytes.size(); i += BytesPerGroup) {
        // For 18 bytes, a space goes before the groups at 2 to 14 and a line break before the one
        // at 16. With an odd number of bytes the last group has just one.
        if (i > 0)
            text += i % BytesPerLine == 0 ? " \n" : " ";
        text += bytes.mid(i, BytesPerGroup).toHex();
    }
    return text;
}

// QByteArray::fromHex() alone would pass over a mistyped digit and shift all the others.
QByteArray parseHexadecimal(const QByteArray &text)
{
    const QByteArray digits = text.simplified().replace(' ', QByteArray()).toLower();
    const QByteArray bytes = QByteArray::fromHex(digits);
    // "4x1f" decodes to 04 1f and "abc" to 0a bc; neither gives the same digits again, so both are
    // rejected as a whole.
    return bytes.toHex() == digits ? bytes : QByteArray();
}

/// A logger file that is no whole number of records would read as no levels without a word; cut short or shifted by a
/// byte, it could not be read as the levels recorded either. Its bytes are shown, and why.
View loggerView(const QByteArray &bytes, ZMarviloxLoggerData::DataFormat format)
{
    const ZMarviloxLoggerData logged = ZMarviloxLoggerData::fromBinary(bytes, format);
    // An empty file has no rows either, but its length is no reason for the explanation below.
    if (!logged.rows().isEmpty() || bytes.isEmpty())
        return {MarviloxFileType::LoggerData, logged.toString().toLatin1()};
    //: %1 is the size of the file, %2 that of one record, in bytes.
    const QString why = QCoreApplication::translate("ZMarviloxFilemanagerWindow",
                                                    "The %1 bytes of this logger file are no whole number of its "
                                                    "records of %2 bytes, so they are not read as levels: cut short or "
                                                    "shifted, they would give other levels than those recorded. They "
                                                    "are:")
                            .arg(bytes.size())
                            .arg(ZMarviloxLoggerData::recordSize(format));
    return {MarviloxFileType::LoggerData, why.toLatin1() + '\n' + groupedHexadecimal(bytes)};
}

View viewOfKind(marvilox_file_desc::Kind kind, const QByteArray &bytes, ZMarviloxLoggerData::DataFormat format)
{
    switch (kind) {
    case marvilox_file_desc::Program:
        return {MarviloxFileType::PcodeSource, ZPcodeScript::disassemble(bytes).text().toLatin1()};
    case marvilox_file_desc::Firmware:
        return {MarviloxFileType::Hexadecimal, groupedHexadecimal(bytes)};
    case marvilox_file_desc::LoggerData:
        return loggerView(bytes, format);
    }
    // A known file of any other kind is kept as it is and needs no conversion when it is written.
    return {MarviloxFileType::RawData, bytes};
}

View viewByTrial(const QByteArray &bytes, ZMarviloxLoggerData::DataFormat format)
{
    // Position 0 means that the disassembler found no error. As this comes first, bytes that would
    // also decode as logger data count as a program.
    if (const ZPcodeScript listing = ZPcodeScript::disassemble(bytes); listing.errorPosition() == 0)
        return {MarviloxFileType::PcodeSource, listing.text().toLatin1()};
    if (const auto logged = ZMarviloxLoggerData::fromBinary(bytes, format); !logged.rows().isEmpty())
        return {MarviloxFileType::LoggerData, logged.toString().toLatin1()};
    return {MarviloxFileType::Hexadecimal, bytes.toHex()};
}

} // namespace

ZMarviloxFile ZMarviloxFile::fromDevice(quint16 fileId, const QByteArray &bytes, bool lowFrequencyDevice,
                                        const ZMarviloxFileIndex &index)
{
    const auto format = lowFrequencyDevice ? ZMarviloxLoggerData::LowFrequency : ZMarviloxLoggerData::HighFrequency;
    const marvilox_file_desc *known = lookup_file_desc(fileId);
    const View view = known ? viewOfKind(known->kind, bytes, format) : viewByTrial(bytes, format);
    const QString name =
        known ? QString::fromUtf8(known->description) : index.value(fileId, defaultDescription(fileId));
    // The view goes in twice: the first copy is edited, the one in the origin stays behind to
    // compare it with.
    return {fileId, name, view.text, view.type, Origin{bytes, view.text, view.type}};
}

QString ZMarviloxFile::defaultDescription(quint16 fileId)
{
    return QCoreApplication::translate("ZMarviloxFilemanagerWindow", "User File %1").arg(fileId);
}

QString ZMarviloxFile::text() const
{
    return QString::fromLatin1(data.constData());
}

bool ZMarviloxFile::isAsRead() const
{
    // The contents are compared, so a file whose edit has been taken back by hand counts as read
    // again.
    return origin && origin->data == data && origin->fileType == fileType;
}

QByteArray ZMarviloxFile::serialize(bool *ok) const
{
    if (ok)
        *ok = true;
    // An unchanged empty file leaves here with success, whereas further down an empty result
    // counts as a failure. Logger data can succeed only here, as no branch below encodes it.
    if (isAsRead())
        return origin->bytes;
    if (fileType == MarviloxFileType::RawData)
        return data;

    QByteArray bytes;
    if (fileType == MarviloxFileType::PcodeSource)
        bytes = ZPcodeScript(text()).assemble();
    else if (fileType == MarviloxFileType::Hexadecimal)
        bytes = parseHexadecimal(data);
    if (ok)
        *ok = !bytes.isEmpty();
    return bytes;
}

bool ZMarviloxFile::operator==(const ZMarviloxFile &other) const
{
    return fileId == other.fileId && description == other.description && data == other.data
        && fileType == other.fileType;
}
