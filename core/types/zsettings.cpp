/*
 * Keeps one shared QSettings for the application and one for its defaults, each opened on first
 * use and held until it is closed. The methods for values, groups and syncing pass through to the
 * application's store, so a group opened by one caller applies to the others until endGroup().
 * resetSettings() replaces the contents of that store with the defaults.
 */
#include "core/types/zsettings.h"

#include <QCoreApplication>

#include <utility>

namespace {

// Not destroyed with the other statics: by then the parts of Qt that a QSettings needs may be gone.
QSettings *store = nullptr;
QSettings *defaults = nullptr;
bool useFixedNames = false;

} // namespace

ZSettings::ZSettings(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
}

QSettings *ZSettings::applicationSettings()
{
    if (!store) {
        // The names are taken once, when the store is opened, so the application must have set its
        // own by then.
        store = useFixedNames
                  ? new QSettings(QStringLiteral("Zorvane AG"), QStringLiteral("TRQ"))
                  : new QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    }
    return store;
}

QSettings *ZSettings::defaultApplicationSettings()
{
    if (!defaults)
        defaults = new QSettings(QStringLiteral(":/default.conf"), QSettings::IniFormat);
    return defaults;
}

void ZSettings::useDefaultApplicationForSettings(bool use)
{
    // Only a change of names closes the store; the next applicationSettings() opens the other one.
    // Pointers handed out before are no longer valid.
    if (std::exchange(useFixedNames, use) != use)
        delete std::exchange(store, nullptr);
}

void ZSettings::destroy(bool sync)
{
    if (sync && store)
        store->sync();
    delete std::exchange(store, nullptr);
    delete std::exchange(defaults, nullptr);
}

void ZSettings::mergeSettings(QSettings *from, QSettings *to)
{
    const QStringList keys = from->allKeys();
    // The keys are relative to the open group of the source, so the target enters the same one.
    // Keys that only the target has are kept.
    to->beginGroup(from->group());
    for (const QString &key : keys)
        to->setValue(key, from->value(key));
    to->endGroup();
    to->sync();
}

void ZSettings::copySettings(QSettings *from, QSettings *to)
{
    // The source is read after this, so the two must not share their storage.
    to->clear();
    mergeSettings(from, to);
}

void ZSettings::resetSettings()
{
    copySettings(defaultApplicationSettings(), applicationSettings());
}

void ZSettings::clearSettings()
{
    applicationSettings()->clear();
}

QVariant ZSettings::value(const QString &key, const QVariant &defaultValue)
{
    return applicationSettings()->value(key, defaultValue);
}

void ZSettings::setValue(const QString &key, const QVariant &value)
{
    applicationSettings()->setValue(key, value);
}

bool ZSettings::contains(const QString &key)
{
    return applicationSettings()->contains(key);
}

void ZSettings::beginGroup(const QString &prefix)
{
    applicationSettings()->beginGroup(prefix);
}

void ZSettings::endGroup()
{
    applicationSettings()->endGroup();
}

void ZSettings::sync()
{
    applicationSettings()->sync();
}

QString ZSettings::language()
{
    // Either a locale name ("de_DE") or the name of a translation file ("name.it_IT.qm").
    const QString locale = value(QLatin1String(LocaleKey)).toString();
    if (locale.isEmpty())
        return QStringLiteral("en");
    // The cut at '_' comes first: "name.it_IT.qm" becomes "name.it" and then "it", while the last
    // part of the full name would be "qm".
    return locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), -1);
}

#include "moc_zsettings.cpp"
