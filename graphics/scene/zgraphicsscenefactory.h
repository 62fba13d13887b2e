#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QIcon>
#include <QList>
#include <QString>

class QObject;
class ZGraphicsScene;

/// One type of view that the user can open.
struct ZGraphicsSceneInfo
{
    QString className;   ///< As the scene's meta-object reports it.
    QString label;       ///< In English; the class name is its translation context.
    QString description; ///< In English.
    QIcon icon;          ///< May be null.
};

/// The creator of a scene class whose further constructor arguments have defaults.
template <typename Scene>
ZGraphicsScene *create_graphics_scene(QObject *parent)
{
    return new Scene(parent);
}

/// The process-wide registry of scene types, for use on the GUI thread.
///
/// The built-in types enter only an empty registry, on its first use. To add a type to them rather than replace them,
/// call registerDefaultScenes() first.
class ZGRAPHICS_EXPORT ZGraphicsSceneFactory
{
public:
    using Creator = ZGraphicsScene *(*)(QObject *parent);

    ZGraphicsSceneFactory() = delete;

    static void registerDefaultScenes();
    /// False when \a className is registered already.
    static bool registerScene(const QString &className, const QString &label, const QString &description,
                              const QIcon &icon, Creator creator);

    /// In the order of registration.
    static QList<ZGraphicsSceneInfo> sceneInfoList();
    /// A new scene that belongs to the caller; null for an unknown \a className.
    static ZGraphicsScene *create(const QString &className, QObject *parent = nullptr);
    /// The translated label of the scene's type; empty when that is not registered.
    static QString findLabel(const ZGraphicsScene &scene);
};
