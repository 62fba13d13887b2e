#include "core/server/zserverconfig.h"

#include <QDir>
#include <QSettings>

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

QString filePath(const QSettings &settings, FileKeys keys, const QString &fallback)
{
    return text(settings, keys.folder, fallback) + QDir::separator() + text(settings, keys.name, fallback);
}

QString pathIn(const QSettings &settings, const char *folderKey, const QString &name)
{
    return text(settings, folderKey) + QDir::separator() + name;
}

} // namespace ZServerConfig
