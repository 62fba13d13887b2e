#pragma once

#include "core/zmarviloxglobal.h"

#include <QSettings>

/// The process-wide settings store, for use on the GUI thread.
///
/// The store is created on first use under the organisation and application names that are set at that moment. The
/// application's defaults (the resource ":/default.conf") are applied only by resetSettings(), so every reader passes
/// its own default value.
class ZMARVILOX_EXPORT ZSettings : public QSettings
{
    Q_OBJECT

public:
    /// The key of the user interface's locale name or translation file name.
    static constexpr const char *LocaleKey = "Application/locale";

    ZSettings(const QString &organization, const QString &application, QObject *parent = nullptr);

    /// The store. It lives until destroy() or a change of useDefaultApplicationForSettings().
    static QSettings *applicationSettings();
    /// The read-only defaults; empty when the application has none. They live until destroy().
    static QSettings *defaultApplicationSettings();
    /// Selects the store of "Zorvane AG" / "TRQ" in place of that of the running application.
    static void useDefaultApplicationForSettings(bool use);
    /// Deletes the store and the defaults; the next access creates them again.
    static void destroy(bool sync = true);

    /// Copies every key of \a from into \a to and writes \a to; its other keys stay.
    static void mergeSettings(QSettings *from, QSettings *to);
    /// Like mergeSettings(), but clears \a to first.
    static void copySettings(QSettings *from, QSettings *to);
    /// Leaves exactly the defaults in the store.
    static void resetSettings();
    static void clearSettings();

    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    static void setValue(const QString &key, const QVariant &value);
    static bool contains(const QString &key);
    /// The open group is shared by all users of the store: close it before returning to the event loop.
    static void beginGroup(const QString &prefix);
    static void endGroup();
    static void sync();

    /// The language code of the user interface, such as "de"; "en" when none is set.
    static QString language();
};
