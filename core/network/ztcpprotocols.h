#pragma once

#include "core/device/zvariables.h"
#include "core/types/zfrequency.h"
#include "core/zmarviloxglobal.h"

#include <QObject>
#include <QStringList>

class ZGeoData;
class ZMarviloxDevice;
class ZSweep;

/// The vocabulary of the packages that the measurement server sends. A package is one line of Latin-1 text, ended by
/// a line feed. Nothing in it is quoted or escaped, and readers count its fields from the left.
namespace ZTcpPackage {

/// The first field of each kind of package.
constexpr char Information[] = "ZINFO";
constexpr char Command[] = "ZCMD";
constexpr char Sweep[] = "ZSWEEP";
constexpr char GpsData[] = "GPSDATA";
constexpr char Authentication[] = "AUTHENTICATION";
constexpr char DeviceSetup[] = "DEVICE_SETUP";
/// The second line of the answer to "*TST", which belongs to the information before it.
constexpr char SweepingState[] = "Marvilox is sweeping";

constexpr char FieldSeparator = ':';
/// Between the sections of a sweep or a device setup, and between a key and its value in a GPS record.
constexpr char SectionSeparator = '$';
/// Between the items of a list or a vector.
constexpr char ItemSeparator = '#';
constexpr char LineEnd = '\n';

/// Readers store the version and never interpret it.
constexpr char DataVersion[] = "1.0"; ///< Of sweeps, GPS records and files.
constexpr char VariableVersion[] = "1.1";

/// What key and value of a command package are.
enum CommandNumber : int {
    /// A variable id and its value, or ZServerCommands::readFileOperation() plus a file id and the file in hexadecimal.
    ValueByNumber = 4,
    /// A variable's long name, and its value with the unit.
    ValueByName = 10,
};

/// The most payload characters in one line of a sweep.
constexpr int SweepPartSize = 30'000;

} // namespace ZTcpPackage

/// Builds the packages of the measurement server, each with its line feed. All functions are reentrant and format
/// whatever they are given: a text that holds a separator or a line feed is written as it is.
class QHostAddress;

class ZMARVILOX_EXPORT ZTcpProtocols : public QObject
{
    Q_OBJECT

public:
    /// The access level of a client or a user. A higher level includes the rights of the lower ones.
    enum AuthenticationState : qint32 {
        Unknown = -1,
        NoAuthentication = 0,
        Readonly = 16,
        Administrator = 255,
    };
    Q_ENUM(AuthenticationState)

    /// Why a login was refused.
    enum AuthenticationError : int {
        UnknownReason = 0,
        InvalidCredentials = 1,
        AlreadyLoggedIn = 2,
    };

    explicit ZTcpProtocols(QObject *parent = nullptr);

    /// \a tag names the command that \a message answers, and may be empty.
    static QString informationPackage(const QString &message, const QString &tag = QString());

    /// A peer's address as a reader knows it: a socket that listens on both protocols shows an IPv4 peer as
    /// "::ffff:127.0.0.1", which this gives as "127.0.0.1".
    static QString addressText(const QHostAddress &address);

    /// The number that names \a device in every line of the analyser that the server serves: its chip's index, or 1
    /// for an analyser that reports none, as a simulated one.
    static int deviceNumber(const ZMarviloxDevice &device);

    /// \a command is a ZTcpPackage::CommandNumber.
    static QString commandPackage(int device, int command, const QString &key, const QString &value,
                                  const QString &version);

    /// Two command packages: the variable by number, then by name with its unit. \a value is not scaled.
    static QString variablePackage(const ZMarviloxDevice *device, vid_t id, float value);

    /// The lines of a sweep, in order; at least one. Levels have six significant digits, frequencies six decimals in
    /// \a unit. The points' level unit, sensor, gain and time stamp are not sent.
    static QStringList sweepDataPackage(int device, const ZSweep &sweep, const QString &version, ZFrequency::Unit unit);

    /// All lines of sweepDataPackage() as the bytes that travel, to be written to any number of sockets.
    static QByteArray sweepDataBytes(int device, const ZSweep &sweep, const QString &version, ZFrequency::Unit unit);

    /// The message that answers a request for a trace: the payload of a sweep in one piece, but with each frequency in
    /// the unit that suits it and with the decimals that it needs.
    static QString traceText(const ZSweep &sweep);

    /// Every number of \a record in its own unit, valid or not. Flags and texts are not sent.
    static QString gpsDataPackage(int device, const ZGeoData &record, const QString &version);

    /// "AUTHENTICATION:first#second". The server does not accept this as a login; see ZNetworkDevice::authenticate().
    static QByteArray authenticationPackage(const QString &first, const QString &second);

    /// Always empty: the protocol has no such package.
    static QString deviceIdentificationPackage();

    /// Whether \a text is free of CR and LF. With one of them, outside text in a command would begin another command.
    static bool fitsOnOneLine(const QString &text);

    /// The text of an AuthenticationError; empty for any other code.
    static QString authErrorString(int code);

    /// The name of the enumerator; empty for any other value.
    static QString authStateString(AuthenticationState state);
};
