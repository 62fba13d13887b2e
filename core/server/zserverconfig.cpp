#include "core/server/zserverconfig.h"

#include "core/util/znameslip.h"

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

QString filePath(const QSettings &settings, FileKeys keys, const QString &fallback)
{
    return text(settings, keys.folder, fallback) + QDir::separator() + text(settings, keys.name, fallback);
}

QString pathIn(const QSettings &settings, const char *folderKey, const QString &name)
{
    return text(settings, folderKey) + QDir::separator() + name;
}

} // namespace ZServerConfig
