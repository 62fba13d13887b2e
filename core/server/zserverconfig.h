#pragma once

#include "core/zmarviloxglobal.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QSettings;

/// The keys of the measurement server's configuration file. "pathes" and "supression" are the spellings in existing
/// files.
namespace ZServerConfig {

/// The folder of the trigger file and of the files of the error mail.
constexpr char ConfigFolder[] = "pathes/configPath";
constexpr char RecordingsFolder[] = "pathes/recordings";
/// The folder of the recording task file.
constexpr char TaskFolder[] = "pathes/tmpPath";
constexpr char ProfilesFolder[] = "pathes/profiles";
/// The size in bytes at which each log file is begun anew.
constexpr char LogRotationSize[] = "logs/rotation_size";

/// The two keys that name a file.
struct FileKeys
{
    const char *folder;
    const char *name;
};

constexpr FileKeys UsersFile = {"pathes/users", "files/users_file"};
constexpr FileKeys DefaultLogFile = {"pathes/defaultLog", "files/defaultlog_file"};
constexpr FileKeys ErrorLogFile = {"pathes/errorLog", "files/errorlog_file"};
constexpr FileKeys PeakSuppressionFile = {"pathes/calibrationDataPath", "files/peak_supression_file"};
constexpr FileKeys TriggerFile = {ConfigFolder, "files/trigger_file"};

/// The value of \a key in any INI file, also when it is unquoted and holds a comma, where QSettings makes a list of it.
ZMARVILOX_EXPORT QString text(const QSettings &settings, const char *key, const QString &fallback = QString());

/// Whether a switch's \a text says yes ("true", "yes", "on" or a number other than 0, in any letter case) or no
/// ("false", "no", "off", 0 or nothing); none for any other text, which is a slip: "no" taken for yes would switch on
/// what was meant to be off.
ZMARVILOX_EXPORT std::optional<bool> switchOf(const QString &text);

/// Whether \a key is that of a line commented out with a '#', as many INI files comment ("#Duration=10"): QSettings
/// reads it as a key of that name, which nothing reads, and the line is no slip of the key it holds.
ZMARVILOX_EXPORT bool isCommentedOut(const QString &key);

/// Of the keys of the group that \a settings has entered, the first that is a slip of one of \a known ("Unit" for
/// "unit", "enabeld" for "enabled"), and why it is one; empty when none is. Such a key is not read, so what it was
/// meant to set would take its default without a word.
ZMARVILOX_EXPORT QString keySlip(const QSettings &settings, const QStringList &known);

/// Why nothing of the INI file at \a path is read where it begins with the byte order mark of UTF-16 or UTF-32, as an
/// editor or Windows PowerShell's Out-File saves it: QSettings reads INI files byte by byte, and would find no key.
/// Empty for any other file.
ZMARVILOX_EXPORT QString wideEncodingDefect(const QString &path);

/// Has \a settings, just made for an INI file that people write, read the values of a file that is UTF-8 as UTF-8, as
/// the server's files are written: QSettings takes them for Latin-1, so that a folder "Küche" would be "KÃ¼che", which
/// does not exist, and a profile "Küche.profile" one that cannot be found. A file that is no UTF-8 is read as Latin-1,
/// as before. The names of groups and keys are read as Latin-1 either way, as QSettings reads them.
ZMARVILOX_EXPORT void readAsWritten(QSettings &settings);

/// The name of a group or key, which QSettings reads byte by byte, as it is written in a file of UTF-8 ("tâche" for
/// "tÃ¢che"), for the answers and the logs; any other as it stands.
ZMARVILOX_EXPORT QString shownName(const QString &name);

/// Of the server's configuration, each group or key whose name is a slip of one that the server reads ("[paths]" for
/// "[pathes]", "recording" for "recordings"), with the nearest: read as missing, a folder would be the root of the
/// file system.
ZMARVILOX_EXPORT QStringList configurationSlips(const QSettings &settings);

/// What of an INI file QSettings does not read as it is written. It reads the groups of one name as one and keeps the
/// last value of a key, so a task or a trigger copied and not renamed would run as a mixture of both; and it passes
/// over a line that holds no "=" ("unithours", "t[ask1]"), so a task would record for minutes where hours were meant,
/// or lose its keys to the group above, without a word.
class ZMARVILOX_EXPORT IniDefects
{
public:
    /// A line that QSettings passes over, and the group that it lies in, as QSettings names it; empty before the
    /// first group.
    struct Line
    {
        QString group;
        QString text;
    };

    /// Scans the file of \a settings as QSettings reads it, and compares what it reads: a quote that no line closes
    /// makes what follows part of its value, or has all of it passed over, groups and keys included. A file that
    /// cannot be read has no defects.
    explicit IniDefects(const QSettings &settings);

    /// Why the group \a group, as QSettings names it, is not read as it is written; empty where it is.
    QString of(const QString &group) const;

    /// Every line that QSettings passes over, in the order of the file.
    QList<Line> unreadLines() const { return m_unread; }
    /// The groups that the file writes with keys, and QSettings does not read.
    QStringList lostGroups() const;

    /// The groups of \a settings, at its top level, and those that hold only lines that it passes over, which it does
    /// not list: "[control]" with "looptrue" alone.
    QStringList groupsOf(const QSettings &settings) const;

private:
    QHash<QString, int> m_groups;
    QHash<QString, QMap<QString, int>> m_keys;
    QList<Line> m_unread;
    /// By group, the line above that opens a quote, or nothing.
    QMap<QString, QString> m_lostGroups;
    /// By group, the first key that QSettings does not read, and the line above that opens a quote.
    QMap<QString, std::pair<QString, QString>> m_lostKeys;
    /// By group, its line that opens a quote which takes the lines after it into its value.
    QMap<QString, QString> m_openingQuotes;
};

/// Takes the group \a group, as QSettings names it, out of the INI file at \a path, and leaves every other line as it
/// is written: writing the file anew through QSettings would drop its comments and join two groups of one name. False
/// where the file holds no such group, or cannot be written.
ZMARVILOX_EXPORT bool removeGroup(const QString &path, const QString &group);

/// The folder, the directory separator and the name. An absent key counts as \a fallback.
ZMARVILOX_EXPORT QString filePath(const QSettings &settings, FileKeys keys, const QString &fallback = QString());

/// The folder that \a folderKey names, the directory separator and \a name, which is not checked.
ZMARVILOX_EXPORT QString pathIn(const QSettings &settings, const char *folderKey, const QString &name);

} // namespace ZServerConfig
