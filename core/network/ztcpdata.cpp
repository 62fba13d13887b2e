/*
 * Splits a received line at every ':'; parseHeader() keeps the first three fields and hands on the
 * rest, from which ZTcpCmd takes number, key and value by position.
 */
#include "core/network/ztcpdata.h"

#include "core/network/ztcpprotocols.h"

namespace {

enum HeaderField { TypeField, VersionField, DeviceField, HeaderFieldCount };
enum CommandField { CommandNumberField, KeyField, ValueField };

} // namespace

QStringList ZTcpData::parseHeader(const QString &line)
{
    const QStringList fields = line.split(QLatin1Char(ZTcpPackage::FieldSeparator));
    m_packageType = fields.value(TypeField);
    m_protocolVersion = fields.value(VersionField);
    m_deviceId = fields.value(DeviceField).toInt();
    return fields.mid(HeaderFieldCount);
}

ZTcpCmd::ZTcpCmd(const QString &line)
{
    parseString(line);
}

void ZTcpCmd::parseString(const QString &line)
{
    const QStringList fields = parseHeader(line);
    command = fields.value(CommandNumberField).toInt();
    // toInt() reads decimal, so the padded key "0010" gives 10, not octal 8.
    id = fields.value(KeyField).toInt();
    text = fields.value(ValueField);
}
