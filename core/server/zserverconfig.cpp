#include "core/server/zserverconfig.h"

#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>

#include <utility>

namespace ZServerConfig {

QString text(const QSettings &settings, const char *key, const QString &fallback)
{
    return settings.value(QLatin1String(key), fallback).toStringList().join(QLatin1String(", "));
}

std::optional<bool> switchOf(const QString &text)
{
    const QString word = text.trimmed().toLower();
    for (const char *no : {"", "false", "no", "off"}) {
        if (word == QLatin1String(no))
            return false;
    }
    for (const char *yes : {"true", "yes", "on"}) {
        if (word == QLatin1String(yes))
            return true;
    }
    bool isNumber = false;
    const qint64 number = word.toLongLong(&isNumber);
    return isNumber ? std::optional<bool>(number != 0) : std::nullopt;
}

QString keySlip(const QSettings &settings, const QStringList &known)
{
    for (const QString &key : settings.childKeys()) {
        if (const QStringList nearest = ZNameSlip::nearest(key, known); !nearest.isEmpty()) {
            return QStringLiteral("its key \"%1\" is none that it reads; the nearest is \"%2\"")
                .arg(key, nearest.join(QLatin1String("\" or \"")));
        }
    }
    return {};
}

QString wideEncodingDefect(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const char *encoding = ZFileUtil::wideEncodingOf(file.read(4));
    if (!encoding)
        return {};
    return QStringLiteral("it is written in %1, as an editor or Windows PowerShell's Out-File saves it, and nothing in "
                          "it is read: save it as UTF-8")
        .arg(QLatin1String(encoding));
}

void readAsWritten(QSettings &settings)
{
    QFile file(settings.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        settings.setIniCodec("UTF-8");
}

QStringList configurationSlips(const QSettings &settings)
{
    // Its lines would each be told as no "key=value", in characters that say nothing.
    if (const QString defect = wideEncodingDefect(settings.fileName()); !defect.isEmpty())
        return {defect};

    const QStringList pathKeys = {QStringLiteral("users"),      QStringLiteral("defaultLog"),
                                  QStringLiteral("errorLog"),   QStringLiteral("calibrationDataPath"),
                                  QStringLiteral("configPath"), QStringLiteral("recordings"),
                                  QStringLiteral("tmpPath"),    QStringLiteral("profiles")};
    const QStringList fileKeys = {QStringLiteral("users_file"), QStringLiteral("defaultlog_file"),
                                  QStringLiteral("errorlog_file"), QStringLiteral("peak_supression_file"),
                                  QStringLiteral("trigger_file")};
    const QMap<QString, QStringList> groups = {{QStringLiteral("pathes"), pathKeys},
                                               {QStringLiteral("files"), fileKeys},
                                               {QStringLiteral("logs"), {QStringLiteral("rotation_size")}}};
    QStringList slips;
    QStringList toldGroups;
    for (const QString &path : settings.allKeys()) {
        const int slash = path.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const QString group = path.left(slash);
        const QString key = path.mid(slash + 1);
        if (const QStringList nearest = ZNameSlip::nearest(group, groups.keys()); !nearest.isEmpty()) {
            if (!toldGroups.contains(group)) {
                toldGroups << group;
                slips << QStringLiteral("the group [%1] is none that the server reads; the nearest is [%2]")
                             .arg(group, nearest.join(QLatin1String("] or [")));
            }
        } else if (const QStringList nearestKey = ZNameSlip::nearest(key, groups.value(group)); !nearestKey.isEmpty()) {
            slips << QStringLiteral("the key %1 of [%2] is none that the server reads; the nearest is %3")
                         .arg(key, group, nearestKey.join(QLatin1String(" or ")));
        }
    }
    // "users_file users.yml" would leave the users file unnamed, and "rotation_size 1000000" the default size.
    for (const IniDefects::Line &line : IniDefects(settings.fileName()).unreadLines()) {
        slips << (line.group.isEmpty()
                      ? QStringLiteral("the line \"%1\" is no \"key=value\", and is not read").arg(line.text)
                      : QStringLiteral("the line \"%1\" of [%2] is no \"key=value\", and is not read")
                            .arg(line.text, line.group));
    }
    return slips;
}

namespace {

QString timesText(int count)
{
    return count == 2 ? QStringLiteral("twice") : QStringLiteral("%1 times").arg(count);
}

/// A group's or a key's name as QSettings reads it from the file: byte by byte, as Latin-1, so that the name of a group
/// "tâche" written in UTF-8 is the one that QSettings lists, with a character written as %XX or %UXXXX, as QSettings
/// writes one, and a '%' that begins neither as it stands.
QString iniName(const QByteArray &written)
{
    const QByteArray name = written.trimmed();
    QString read;
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i) == '%') {
            const bool wide = i + 1 < name.size() && name.at(i + 1) == 'U';
            const int digits = wide ? 4 : 2;
            const int first = i + (wide ? 2 : 1);
            bool isNumber = false;
            const uint code = name.mid(first, digits).toUInt(&isNumber, 16);
            if (isNumber && first + digits <= name.size()) {
                read += QChar(ushort(code));
                i = first + digits - 1;
                continue;
            }
        }
        read += QLatin1Char(name.at(i));
    }
    return read;
}

/// What QSettings reads in a line of an INI file: the name of a group that it begins, or of a key that it holds.
struct IniLine
{
    /// Other is a blank line, a comment or the rest of a value; Unread one that QSettings passes over.
    enum Kind { Other, Group, Key, Unread } kind = Other;
    QString name;
};

/// Calls \a visit with each line of \a content, as written, and what QSettings reads in it.
template <typename Visit>
void walkIni(const QByteArray &content, Visit visit)
{
    bool continued = false;
    bool first = true;
    for (const QByteArray &written : content.split('\n')) {
        QByteArray line = written.endsWith('\r') ? written.chopped(1) : written;
        // A file saved by an editor that marks UTF-8 begins with the mark, which QSettings passes over.
        if (std::exchange(first, false) && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        // A value that ends with a backslash goes on in the next line, which holds no name then.
        const bool wasContinued = std::exchange(continued, line.endsWith('\\'));
        line = line.trimmed();
        IniLine read;
        if (wasContinued || line.isEmpty() || line.startsWith(';') || line.startsWith('#')) {
            read.kind = IniLine::Other;
        } else if (line.startsWith('[')) {
            const int end = line.indexOf(']');
            read = {IniLine::Group, iniName(line.mid(1, end < 0 ? -1 : end - 1))};
        } else if (const int equals = line.indexOf('='); equals > 0) {
            read = {IniLine::Key, iniName(line.left(equals))};
        } else {
            read = {IniLine::Unread, QString::fromUtf8(line)};
        }
        visit(written, read);
    }
}

} // namespace

IniDefects::IniDefects(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Keys before the first group belong to the general one, which holds no task and no trigger.
    QString group;
    walkIni(file.readAll(), [&](const QByteArray &, const IniLine &line) {
        if (line.kind == IniLine::Group) {
            group = line.name;
            ++m_groups[group];
        } else if (line.kind == IniLine::Key) {
            ++m_keys[group][line.name];
        } else if (line.kind == IniLine::Unread) {
            m_unread.append({group, line.name});
        }
    });
}

bool removeGroup(const QString &path, const QString &group)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    file.close();
    QList<QByteArray> kept;
    bool removing = false;
    bool found = false;
    walkIni(content, [&](const QByteArray &written, const IniLine &line) {
        if (line.kind == IniLine::Group) {
            removing = line.name == group;
            found = found || removing;
        }
        if (!removing)
            kept.append(written);
    });
    // A group that is not there would be left to run again, as if it had been taken out.
    if (!found)
        return false;
    QByteArray rest = kept.join('\n');
    // The last line keeps its end where the group taken out was the last.
    if (content.endsWith('\n') && !rest.isEmpty() && !rest.endsWith('\n'))
        rest += '\n';
    return ZFileUtil::saveAtomically(path, rest);
}

QString IniDefects::of(const QString &group) const
{
    if (const int count = m_groups.value(group); count > 1) {
        return QStringLiteral("its group is written %1 in the file, and the %2 would be read as one")
            .arg(timesText(count), count == 2 ? QStringLiteral("two") : QString::number(count));
    }
    const QMap<QString, int> keys = m_keys.value(group);
    for (auto key = keys.cbegin(); key != keys.cend(); ++key) {
        if (key.value() > 1) {
            return QStringLiteral("its key \"%1\" is written %2, and only the last would count")
                .arg(key.key(), timesText(key.value()));
        }
    }
    for (const Line &line : m_unread) {
        if (line.group == group)
            return QStringLiteral("its line \"%1\" is no \"key=value\", and would be passed over").arg(line.text);
    }
    return {};
}

QStringList IniDefects::groupsOf(const QSettings &settings) const
{
    QStringList groups = settings.childGroups();
    for (const Line &line : m_unread) {
        if (!line.group.isEmpty() && !groups.contains(line.group))
            groups << line.group;
    }
    return groups;
}

QString filePath(const QSettings &settings, FileKeys keys, const QString &fallback)
{
    return text(settings, keys.folder, fallback) + QDir::separator() + text(settings, keys.name, fallback);
}

QString pathIn(const QSettings &settings, const char *folderKey, const QString &name)
{
    return text(settings, folderKey) + QDir::separator() + name;
}

} // namespace ZServerConfig
