#include "core/server/zserverconfig.h"

#include <QDir>
#include <QSettings>

namespace ZServerConfig {

QString text(const QSettings &settings, const char *key, const QString &fallback)
{
    return settings.value(QLatin1String(key), fallback).toStringList().join(QLatin1String(", "));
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
