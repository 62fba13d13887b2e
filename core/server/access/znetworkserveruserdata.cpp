#include "core/server/access/znetworkserveruserdata.h"
#include "core/zmarviloxlogging_p.h"

#include "core/server/connection/zcommandline_p.h"
#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"

#include <QDebug>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <vector>

namespace {

constexpr int ShortestLine = 2;

/// The lines of a users file that describe one user.
struct Block
{
    ZNetworkServerUser user;
    bool hasRole = false;
    QString roleText;
    QStringList keys; ///< As the file writes them.
    QString toldName; ///< What stands before the colon of its first line, which alone may be logged.
};

const QStringList BlockKeys = {QStringLiteral("password"), QStringLiteral("comment"), QStringLiteral("roles")};

/// Where a password that is meant as a SHA-256 digest, a long run of hexadecimal digits, is none that a client sends:
/// pasted in capitals, or with a digit lost or added. Every login would be refused as if the password were wrong. A
/// password of another kind is compared as it stands, and not judged here.
QString digestSlipOf(const QString &password)
{
    constexpr int DigestDigits = 64;
    constexpr int ShortestMeantDigest = 32;
    static const QRegularExpression hexadecimal(QStringLiteral("^[0-9A-Fa-f]+$"));
    // The file has no quoting: quotes, as YAML would have them, are part of the password.
    const bool quoted = password.size() == DigestDigits + 2
                     && ((password.startsWith(QLatin1Char('"')) && password.endsWith(QLatin1Char('"')))
                         || (password.startsWith(QLatin1Char('\'')) && password.endsWith(QLatin1Char('\''))));
    if (quoted && hexadecimal.match(password.mid(1, DigestDigits)).hasMatch())
        return QStringLiteral("its password is written in quotes, which are part of it, where a client sends the "
                              "digest alone");
    if (password.size() < ShortestMeantDigest || !hexadecimal.match(password).hasMatch())
        return {};
    if (password.size() != DigestDigits)
        return QStringLiteral("its password has %1 hexadecimal digits, where a SHA-256 digest has %2")
            .arg(password.size())
            .arg(DigestDigits);
    if (password != password.toLower())
        return QStringLiteral(
            "its password is written with capitals, where a client sends the digest in small letters");
    return {};
}

/// Why \a block admits nobody; empty where it admits its user. A slip in a key leaves out what it holds.
QString refusalOf(const Block &block)
{
    QString why;
    if (block.user.password.isEmpty())
        why = QStringLiteral("it has no password");
    else if (!block.hasRole)
        why = QStringLiteral("it has no roles");
    else if (block.user.role == ZTcpProtocols::Unknown)
        why = QStringLiteral("its role \"%1\" is none of ROLE_ADMIN and ROLE_USER_RO")
                  .arg(ZCommandLine::loggableText(block.roleText));
    else
        why = digestSlipOf(block.user.password);
    if (why.isEmpty())
        return why;
    for (const QString &key : block.keys) {
        if (const QStringList nearest = ZNameSlip::nearest(key, BlockKeys); !nearest.isEmpty())
            why += QStringLiteral(" (its key \"%1\" is none that it reads; the nearest is \"%2\")")
                       .arg(ZCommandLine::loggableText(key), nearest[0]);
    }
    return why;
}

ZTcpProtocols::AuthenticationState roleNamed(const QString &name)
{
    if (name == QLatin1String("ROLE_ADMIN"))
        return ZTcpProtocols::Administrator;
    if (name == QLatin1String("ROLE_USER_RO"))
        return ZTcpProtocols::Readonly;
    return ZTcpProtocols::Unknown;
}

void readKeyLine(const QString &line, Block &block)
{
    const QStringList pieces = line.split(QLatin1Char(':'));
    const QString key = pieces.first().trimmed();
    QString value = pieces.value(1).trimmed();
    block.keys << key;

    if (key == QLatin1String("password")) {
        block.user.password = value;
    } else if (key == QLatin1String("comment")) {
        qCDebug(lcServer) << "readYaml Add comment -> " << value;
        block.user.comment = value;
    } else if (key == QLatin1String("roles")) {
        const QString role = value.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed();
        qCDebug(lcServer) << "readYaml Add role -> " << role;
        block.user.role = roleNamed(role);
        block.roleText = role;
        block.hasRole = true;
    }
}

std::vector<Block> readBlocks(const QString &text)
{
    // Key lines before the first name go to a block without one.
    std::vector<Block> blocks(1);
    for (QString &line : text.split(QLatin1Char('\n'))) {
        if (line.size() < ShortestLine) {
            qCDebug(lcServer, "readYaml Empty line");
        } else if (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) {
            readKeyLine(line, blocks.back());
        } else {
            // A key line that has lost its indentation holds a digest after its colon, which is not logged.
            const QString toldName = line.section(QLatin1Char(':'), 0, 0).trimmed();
            qCDebug(lcServer) << "readYaml Add username -> " << toldName;
            Block &block = blocks.emplace_back();
            block.toldName = ZCommandLine::loggableText(toldName);
            block.user.name = line.remove(QLatin1Char(':')).trimmed();
        }
    }
    return blocks;
}

} // namespace

ZNetworkServerUserData::ZNetworkServerUserData(StorageType type, const QString &source, QObject *parent)
    : QObject(parent)
{
    if (type == UsersFile)
        readYaml(source);
    else if (type == InlineList)
        readInlineList(source);
}

ZNetworkServerUserData::~ZNetworkServerUserData()
{
    qDeleteAll(m_users);
}

void ZNetworkServerUserData::readYaml(const QString &path)
{
    qCDebug(lcServer, "readYaml");
    QFile file(path);
    // Not as text, which drops the byte 13 of each line end of UTF-16 and so shifts the bytes after it.
    if (!file.open(QIODevice::ReadOnly)) {
        // Every login would be refused as if its password were wrong.
        m_refusals << QStringLiteral("The users file %1 cannot be read (%2), so it admits nobody")
                          .arg(path, file.errorString() + ZFileUtil::nearestFilesText(path));
        return;
    }

    // A password changed in a block added below the old one, not in place of it, leaves the old one admitting too.
    QMap<QString, int> admittingBlocks;
    for (const Block &block : readBlocks(ZFileUtil::decodeText(file.readAll()).remove(QLatin1Char('\r')))) {
        if (block.hasRole)
            m_users.append(new ZNetworkServerUser(block.user));
        if (block.user.name.isEmpty())
            continue;
        if (BlockKeys.contains(block.toldName)) {
            m_refusals << QStringLiteral("The users file %1 has a line \"%2:\" in the first column, where a name "
                                         "belongs: keys are indented")
                              .arg(path, block.toldName);
        } else if (const QString why = refusalOf(block); !why.isEmpty()) {
            m_refusals
                << QStringLiteral("The users file %1 admits nobody as \"%2\": %3").arg(path, block.toldName, why);
        } else {
            ++admittingBlocks[block.toldName];
        }
    }
    for (auto name = admittingBlocks.cbegin(); name != admittingBlocks.cend(); ++name) {
        if (name.value() > 1) {
            m_refusals << QStringLiteral("The users file %1 names \"%2\" in %3 blocks: the password of each admits, "
                                         "with the roles of its own block")
                              .arg(path, name.key())
                              .arg(name.value());
        }
    }
}

void ZNetworkServerUserData::readInlineList(const QString &list)
{
    for (const QString &entry : list.split(QLatin1Char(';'))) {
        const QStringList fields = entry.split(QLatin1Char(':'));
        if (fields.size() == 2)
            createUser(fields[0], fields[1], ZTcpProtocols::Administrator);
        else if (fields.size() > 2)
            createUser(fields[0], fields[1], ZTcpProtocols::AuthenticationState(fields[2].toInt()));
    }
}

ZNetworkServerUser *ZNetworkServerUserData::createUser(const QString &name, const QString &password,
                                                       ZTcpProtocols::AuthenticationState role)
{
    auto *user = new ZNetworkServerUser;
    user->name = name;
    user->password = password;
    user->role = role;
    m_users.append(user);
    return user;
}

#include "moc_znetworkserveruserdata.cpp"
