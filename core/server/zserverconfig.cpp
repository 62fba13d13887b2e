#include "core/server/zserverconfig.h"

#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>

#include <algorithm>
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

bool isCommentedOut(const QString &key)
{
    return key.startsWith(QLatin1Char('#'));
}

QString keySlip(const QSettings &settings, const QStringList &known)
{
    for (const QString &key : settings.childKeys()) {
        if (isCommentedOut(key))
            continue;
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

QString shownName(const QString &name)
{
    const bool bytes = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    const bool wide = std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() >= 0x80; });
    if (!bytes || !wide)
        return name;
    const QByteArray written = name.toLatin1();
    const QString decoded = QString::fromUtf8(written);
    return decoded.toUtf8() == written ? decoded : name;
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
        if (isCommentedOut(key))
            continue;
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
    const IniDefects defects(settings);
    for (const QString &group : defects.lostGroups())
        slips << QStringLiteral("the group [%1]: %2").arg(shownName(group), defects.of(group));
    for (const IniDefects::Line &line : defects.unreadLines()) {
        slips << (line.group.isEmpty()
                      ? QStringLiteral("the line \"%1\" is no \"key=value\", and is not read").arg(line.text)
                      : QStringLiteral("the line \"%1\" of [%2] is no \"key=value\", and is not read")
                            .arg(line.text, shownName(line.group)));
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
            // As QSettings reads them, digits with a sign too.
            bool isNumber = false;
            const int code = name.mid(first, digits).toInt(&isNumber, 16);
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

/// Calls \a visit with each line of \a content, as written with its end, and what QSettings reads in it. A line ends
/// as QSettings ends one: with LF, CR LF, or a CR alone, as an old editor of the Mac writes it.
template <typename Visit>
void walkIni(const QByteArray &content, Visit visit)
{
    bool continued = false;
    bool first = true;
    for (int begin = 0; begin < content.size();) {
        int end = begin;
        while (end < content.size() && content.at(end) != '\n' && content.at(end) != '\r')
            ++end;
        QByteArray line = content.mid(begin, end - begin);
        if (end < content.size())
            end += content.at(end) == '\r' && end + 1 < content.size() && content.at(end + 1) == '\n' ? 2 : 1;
        QByteArray written = content.mid(begin, end - begin);
        begin = end;
        // A file saved by an editor that marks UTF-8 begins with the mark, which QSettings passes over.
        if (std::exchange(first, false) && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        // A value that ends with a backslash goes on in the next line, which holds no name then; two are one that
        // stands for itself, and one in a comment after a ';' none.
        int backslashes = 0;
        while (backslashes < line.size() && line.at(line.size() - 1 - backslashes) == '\\')
            ++backslashes;
        // As QSettings reads a line: a '=' or ';' between quotes stands for itself, also in a name ("Dura"tion=1"
        // holds no key), and a ';' outside them ends the line, so that "Duration;=1" is "Duration" alone.
        bool quoted = false;
        bool commented = false;
        int equals = -1;
        for (int i = 0; i < line.size() && !commented; ++i) {
            if (line.at(i) == '\\')
                ++i;
            else if (line.at(i) == '"')
                quoted = !quoted;
            else if (line.at(i) == '=' && !quoted && equals < 0)
                equals = i;
            else
                commented = line.at(i) == ';' && !quoted;
        }
        const bool wasContinued = std::exchange(continued, backslashes % 2 != 0 && !commented);
        // After such a backslash, QSettings takes an LF and a CR for one line end, as it takes a CR and an LF.
        if (continued && written.endsWith('\n') && begin < content.size() && content.at(begin) == '\r')
            written += content.at(begin++);
        const QByteArray name = equals < 0 ? QByteArray() : line.left(equals).trimmed();
        line = line.trimmed();
        IniLine read;
        if (wasContinued || line.isEmpty() || line.startsWith(';') || line.startsWith('#')) {
            read.kind = IniLine::Other;
        } else if (line.startsWith('[')) {
            const int close = line.indexOf(']');
            read = {IniLine::Group, iniName(line.mid(1, close < 0 ? -1 : close - 1))};
        } else if (!name.isEmpty()) {
            read = {IniLine::Key, iniName(name)};
        } else {
            read = {IniLine::Unread, QString::fromUtf8(line)};
        }
        visit(written, read);
    }
}

} // namespace

IniDefects::IniDefects(const QSettings &settings)
{
    QFile file(settings.fileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Keys before the first group belong to the general one, which holds no task and no trigger.
    QString group;
    // The last line above that holds an odd number of quotes: QSettings reads what follows it as part of its value,
    // up to the next quote, or passes over all of it.
    QString openingQuote;
    QString openingGroup;
    struct Written
    {
        QString group;
        QString key; ///< Empty for the line of the group.
        QString openingQuote;
        QString openingGroup;
    };
    QList<Written> written;
    walkIni(file.readAll(), [&](const QByteArray &text, const IniLine &line) {
        if (line.kind == IniLine::Group) {
            group = line.name;
            ++m_groups[group];
            written.append({group, QString(), openingQuote, openingGroup});
        } else if (line.kind == IniLine::Key) {
            ++m_keys[group][line.name];
            written.append({group, line.name, openingQuote, openingGroup});
        } else if (line.kind == IniLine::Unread) {
            m_unread.append({group, line.name});
        }
        if (text.count('"') % 2 != 0) {
            openingQuote = QString::fromUtf8(text.trimmed());
            openingGroup = group;
        }
    });

    // QSettings reads a '\\' or '/' in a name as the border of a group, and "[General]" as no group.
    const auto isPlain = [](const QString &name) {
        return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
            && name != QLatin1String("General");
    };
    const QStringList groups = settings.childGroups();
    const QStringList keys = settings.allKeys();
    for (const Written &line : qAsConst(written)) {
        if (line.group.isEmpty() || !isPlain(line.group) || !isPlain(line.key))
            continue;
        const bool lostGroup = !groups.contains(line.group) && !line.key.isEmpty();
        const bool lostKey =
            !lostGroup && !line.key.isEmpty() && !keys.contains(line.group + QLatin1Char('/') + line.key);
        if (lostGroup && !m_lostGroups.contains(line.group))
            m_lostGroups.insert(line.group, line.openingQuote);
        if (lostKey && !m_lostKeys.contains(line.group))
            m_lostKeys.insert(line.group, {line.key, line.openingQuote});
        // The value of the group that opens the quote holds what follows.
        if ((lostGroup || lostKey) && !line.openingQuote.isEmpty() && !line.openingGroup.isEmpty()
            && line.openingGroup != line.group && !m_openingQuotes.contains(line.openingGroup))
            m_openingQuotes.insert(line.openingGroup, line.openingQuote);
    }
}

bool removeGroup(const QString &path, const QString &group)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    file.close();
    QList<QByteArray> kept;
    // The comment lines at the end of the group, which may be those of the group below, as "; WLAN at night" above
    // "[task2]": they stay with it.
    QList<QByteArray> above;
    bool removing = false;
    bool found = false;
    walkIni(content, [&](const QByteArray &written, const IniLine &line) {
        if (line.kind == IniLine::Group) {
            kept.append(std::exchange(above, {}));
            removing = line.name == group;
            found = found || removing;
        }
        if (!removing) {
            kept.append(written);
            return;
        }
        // "#Duration=10" is a key to QSettings, which kept there would be one of the group above the one taken out.
        const QByteArray text = written.trimmed();
        const bool isComment =
            line.kind == IniLine::Other && (text.startsWith(';') || (text.startsWith('#') && !text.contains('=')));
        const bool isBlankAmongThem = line.kind == IniLine::Other && text.isEmpty() && !above.isEmpty();
        if (isComment || isBlankAmongThem)
            above.append(written);
        else
            above.clear();
    });
    // A group that is not there would be left to run again, as if it had been taken out.
    if (!found)
        return false;
    QByteArray rest = kept.join();
    // The mark of UTF-8 at the beginning stays where the first group goes: QSettings reads the file as UTF-8 by it.
    constexpr char Utf8Mark[] = "\xEF\xBB\xBF";
    if (content.startsWith(Utf8Mark) && !rest.startsWith(Utf8Mark))
        rest.prepend(Utf8Mark);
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
    // A quote that no line closes takes the tasks or triggers below it, or all of the file, without a word.
    if (const auto found = m_openingQuotes.constFind(group); found != m_openingQuotes.cend()) {
        return QStringLiteral("its line \"%1\" opens a quote that no line closes, and the lines after it are read as "
                              "part of its value")
            .arg(*found);
    }
    for (const Line &line : m_unread) {
        if (line.group == group)
            return QStringLiteral("its line \"%1\" is no \"key=value\", and would be passed over").arg(line.text);
    }
    const auto lost = [](const QString &what, const QString &openingQuote) {
        return openingQuote.isEmpty()
                 ? QStringLiteral("%1 is not read as it is written").arg(what)
                 : QStringLiteral("%1 is not read: the line \"%2\" above it opens a quote that no line closes, and "
                                  "what follows is read as part of it, or passed over")
                       .arg(what, openingQuote);
    };
    if (const auto found = m_lostGroups.constFind(group); found != m_lostGroups.cend())
        return lost(QStringLiteral("its group"), *found);
    if (const auto found = m_lostKeys.constFind(group); found != m_lostKeys.cend())
        return lost(QStringLiteral("its key \"%1\"").arg(found->first), found->second);
    return {};
}

QStringList IniDefects::lostGroups() const
{
    return m_lostGroups.keys();
}

QStringList IniDefects::groupsOf(const QSettings &settings) const
{
    QStringList groups = settings.childGroups();
    for (const Line &line : m_unread) {
        if (!line.group.isEmpty() && !groups.contains(line.group))
            groups << line.group;
    }
    for (const QString &group : m_lostGroups.keys()) {
        if (!groups.contains(group))
            groups << group;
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
