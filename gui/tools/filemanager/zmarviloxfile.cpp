#include "gui/tools/filemanager/zmarviloxfile.h"

#include "core/device/files/marviloxfiletable.h"
#include "core/device/files/zmarviloxfileindex.h"
#include "core/device/files/zmarviloxloggerdata.h"
#include "core/recording/pcode/zpcodescript.h"

#include <QCoreApplication>

namespace {

constexpr int BytesPerGroup = 2;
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
    return bytes.toHex() == digits ? bytes : QByteArray();
}

View viewOfKind(marvilox_file_desc::Kind kind, const QByteArray &bytes, ZMarviloxLoggerData::DataFormat format)
{
    switch (kind) {
    case marvilox_file_desc::Program:
        return {MarviloxFileType::PcodeSource, ZPcodeScript::disassemble(bytes).text().toLatin1()};
    case marvilox_file_desc::Firmware:
        return {MarviloxFileType::Hexadecimal, groupedHexadecimal(bytes)};
    case marvilox_file_desc::LoggerData:
        return {MarviloxFileType::LoggerData, ZMarviloxLoggerData::fromBinary(bytes, format).toString().toLatin1()};
    }
    return {MarviloxFileType::RawData, bytes};
}

View viewByTrial(const QByteArray &bytes, ZMarviloxLoggerData::DataFormat format)
{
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
    return origin && origin->data == data && origin->fileType == fileType;
}

QByteArray ZMarviloxFile::serialize(bool *ok) const
{
    if (ok)
        *ok = true;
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
