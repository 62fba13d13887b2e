/*
 * Formats what the server sends, without keeping any state between calls. Short packages are lists
 * of fields that line() joins and ends. A sweep first becomes one payload in sweepPayload(), which
 * sweepLines() then cuts into numbered lines; the text and the byte variant both come from there,
 * so they cannot differ. traceText() uses the same payload uncut and with another frequency
 * format.
 */
#include "core/network/ztcpprotocols.h"

#include <QHostAddress>

#include "core/device/zmarviloxdevice.h"
#include "core/network/zgpspackage_p.h"
#include "core/types/zsweep.h"
#include "core/util/znumbertext.h"

#include <QLocale>
#include <QMetaEnum>

using namespace ZTcpPackage;

namespace {

constexpr int NumberWidth = 4;
constexpr int FrequencyDecimals = 6;
// Only sizes the reservation in sweepPayload(); a poor estimate costs memory or a reallocation but
// does not change the output.
constexpr int TypicalBytesPerPoint = 26;

// The width is a minimum: 7 gives "0007", 12345 stays "12345".
QString padded(int number)
{
    return QStringLiteral("%1").arg(number, NumberWidth, 10, QLatin1Char('0'));
}

QString joined(const QStringList &fields)
{
    return fields.join(QLatin1Char(FieldSeparator));
}

QString line(const QStringList &fields)
{
    return joined(fields) + QLatin1Char(LineEnd);
}

// The unit is derived from the ending of the variable's name alone; any other ending gives an
// empty unit.
QString unitOfVariable(const ZMarviloxDevice &device, const QString &name)
{
    if (name.endsWith(QLatin1String("Frequency")))
        return device.scaleHintSuffix();
    return name.endsWith(QLatin1String("Time")) ? QStringLiteral("ms") : QString();
}

// The time is written with '-' because a ':' would count as a field separator in the finished
// line.
QByteArray sweepTimeText(const QDateTime &time)
{
    // Unlike QDateTime::toString(), this does not use the digits of the system's language.
    return QLocale::c().toString(time, QStringLiteral("hh-mm-ss.zzz dd.MM.yyyy")).toLatin1();
}

/// What ZFrequency::formatString("%1 %2", unit, 0, 'f', 6) gives, without its cost for every point.
void appendFrequency(QByteArray &text, const ZFrequency &frequency, ZFrequency::Unit unit)
{
    // Chosen anew for each point, so one sweep may then mix units.
    if (unit == ZFrequency::AutoUnit)
        unit = frequency.autoUnit();
    ZNumberText::appendFixed(text, frequency.floatValue(unit), FrequencyDecimals);
    text += ' ';
    text += ZFrequency::suffixForUnit(unit);
}

// The leading '$' is written even for an empty sweep, so the number of sections stays the same.
template <typename AppendItem>
void appendSection(QByteArray &payload, const ZSweep &sweep, AppendItem appendItem)
{
    payload += SectionSeparator;
    for (int i = 0; i < sweep.size(); ++i) {
        if (i > 0)
            payload += ItemSeparator;
        appendItem(sweep.at(i));
    }
}

// The layout is start$stop$levels$frequencies, with '#' between items. Both lists follow the order
// of the points, so a level and its frequency share the same position.
template <typename AppendFrequency>
QByteArray sweepPayload(const ZSweep &sweep, AppendFrequency frequencyWriter)
{
    QByteArray payload = sweepTimeText(sweep.startTime()) + SectionSeparator + sweepTimeText(sweep.stopTime());
    payload.reserve(payload.size() + sweep.size() * TypicalBytesPerPoint);
    appendSection(payload, sweep, [&](const ZMeasurementValue &point) { ZNumberText::append(payload, point.value); });
    appendSection(payload, sweep, [&](const ZMeasurementValue &point) { frequencyWriter(payload, point.frequency); });
    return payload;
}

QByteArrayList sweepLines(int device, const ZSweep &sweep, const QString &version, ZFrequency::Unit unit)
{
    const QByteArray payload = sweepPayload(
        sweep, [unit](QByteArray &text, const ZFrequency &frequency) { appendFrequency(text, frequency, unit); });
    // Rounds up: 30000 bytes give 1 part, 60001 give 3. The payload always holds its '$'
    // characters, so there is at least one part.
    const int partCount = (payload.size() + SweepPartSize - 1) / SweepPartSize;

    QByteArrayList lines;
    for (int part = 1; part <= partCount; ++part) {
        const QString header = joined({QLatin1String(Sweep), version, padded(device), padded(part), padded(partCount)});
        // The cut ignores sections and items and may fall inside a number, so the parts must be
        // joined in order before they are split. Parts count from 1, hence the offset of part - 1.
        // The header comes on top of SweepPartSize.
        lines << header.toLatin1() + FieldSeparator + payload.mid((part - 1) * SweepPartSize, SweepPartSize) + LineEnd;
    }
    return lines;
}

} // namespace

ZTcpProtocols::ZTcpProtocols(QObject *parent)
    : QObject(parent)
{
}

QString ZTcpProtocols::informationPackage(const QString &message, const QString &tag)
{
    const QLatin1String type(Information);
    // Without a tag its field is left out, not sent empty: "ZINFO:message".
    return tag.isEmpty() ? line({type, message}) : line({type, tag, message});
}

QString ZTcpProtocols::commandPackage(int device, int command, const QString &key, const QString &value,
                                      const QString &version)
{
    return line({QLatin1String(Command), version, padded(device), padded(command), key, value});
}

int ZTcpProtocols::deviceNumber(const ZMarviloxDevice &device)
{
    constexpr int NumberWithoutChip = 1;
    // Index 0 is a valid chip; only a negative one is replaced.
    const int index = device.chipinfo().index;
    return index < 0 ? NumberWithoutChip : index;
}

QString ZTcpProtocols::variablePackage(const ZMarviloxDevice *device, vid_t id, float value)
{
    const int deviceNumber = ZTcpProtocols::deviceNumber(*device);
    const QLatin1String version(VariableVersion);
    // Gives up to six significant digits: 1234567 becomes "1.23457e+06".
    const QString number = QString::number(value);
    const QString name = device->variableName(id);
    // trimmed() removes the space that remains when the variable has no unit.
    const QString readable = (number + QLatin1Char(' ') + unitOfVariable(*device, name)).trimmed();
    return commandPackage(deviceNumber, ValueByNumber, padded(id), number, version)
         + commandPackage(deviceNumber, ValueByName, name, readable, version);
}

QStringList ZTcpProtocols::sweepDataPackage(int device, const ZSweep &sweep, const QString &version,
                                            ZFrequency::Unit unit)
{
    QStringList lines;
    for (const QByteArray &bytes : sweepLines(device, sweep, version, unit))
        lines << QString::fromLatin1(bytes);
    return lines;
}

QByteArray ZTcpProtocols::sweepDataBytes(int device, const ZSweep &sweep, const QString &version, ZFrequency::Unit unit)
{
    return sweepLines(device, sweep, version, unit).join();
}

QString ZTcpProtocols::traceText(const ZSweep &sweep)
{
    return QString::fromLatin1(sweepPayload(sweep, [](QByteArray &text, const ZFrequency &frequency) {
        text += frequency.formatString(QStringLiteral("%1 %2")).toLatin1();
    }));
}

QString ZTcpProtocols::gpsDataPackage(int device, const ZGeoData &record, const QString &version)
{
    return line(QStringList{QLatin1String(GpsData), version, padded(device)} + ZGpsPackage::toFields(record));
}

QByteArray ZTcpProtocols::authenticationPackage(const QString &first, const QString &second)
{
    return line({QLatin1String(Authentication), first + QLatin1Char(ItemSeparator) + second}).toLatin1();
}

QString ZTcpProtocols::deviceIdentificationPackage()
{
    return {};
}

bool ZTcpProtocols::fitsOnOneLine(const QString &text)
{
    return !text.contains(QLatin1Char(LineEnd)) && !text.contains(QLatin1Char('\r'));
}

QString ZTcpProtocols::authErrorString(int code)
{
    switch (code) {
    case UnknownReason:
        return tr("Access denied: Unknown reason!");
    case InvalidCredentials:
        return tr("Access denied: Unknown user or password invalid!");
    case AlreadyLoggedIn:
        return tr("Access denied: User is already logged in!");
    default:
        return {};
    }
}

QString ZTcpProtocols::authStateString(AuthenticationState state)
{
    return QLatin1String(QMetaEnum::fromType<AuthenticationState>().valueToKey(state));
}

#include "moc_ztcpprotocols.cpp"

QString ZTcpProtocols::addressText(const QHostAddress &address)
{
    bool isIPv4 = false;
    // Succeeds for an IPv4 address and for one mapped into IPv6; an ordinary IPv6 address leaves
    // the flag false and is printed as it is.
    const quint32 number = address.toIPv4Address(&isIPv4);
    return (isIPv4 ? QHostAddress(number) : address).toString();
}
