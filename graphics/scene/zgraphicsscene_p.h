#pragma once

#include "core/util/zconnectiongroup.h"
#include "graphics/scene/mouse/zmousestrategy.h"
#include "graphics/scene/zgraphicsscene.h"
#include "graphics/scene/zlevelsettings_p.h"

#include <QMenu>
#include <QPointer>

class ZGraphicsScenePrivate
{
public:
    explicit ZGraphicsScenePrivate(ZGraphicsScene *q)
        : q(q)
    {
    }

    /// Stores a changed \a value in \a field, announces it with \a changed and hands it to the master's \a setter.
    template <typename T>
    void change(T &field, T value, void (ZGraphicsScene::*changed)(T), void (ZGraphicsScene::*setter)(T));
    bool allowsNegativeReference() const;
    bool strategyTakes(QGraphicsSceneMouseEvent *event) const;

    void registerOwnSessionProperties();

    /// Whether \a scene is this one, or is locked to it directly or through others.
    bool leads(const ZGraphicsScene *scene) const;
    void follow(ZGraphicsScene *master);
    QAction *addLockAction(const QString &text, const QVariant &data);
    /// Refills the submenu for locking if it was rebuilt since it was last filled.
    void fillMasterSceneMenu();
    /// Fills every submenu that waits, before a change of the scenes or their locks that no rebuild follows.
    static void fillWaitingMenus();
    void lockFreeScenes();
    void lockToSceneNamed(const QString &sceneName);

    ZGraphicsScene *const q;

    ZLevelSettings levels;
    bool autoAdjustOnce = false;
    bool skipNextRestoreDefaults = false;
    /// The unit of the levels that the user last saw with a processor; null before the first binding. A scene bound
    /// to another processor of that unit keeps its levels, as the user set them.
    const emu_entry *unitOfKeptLevels = nullptr;
    ZConnectionGroup processorConnections;

    QString name;
    QString sceneTitle;
    QMenu contextMenu;
    QMenu *masterSceneMenu = nullptr;
    // A rebuild only marks the submenu; its entries are filled from the state of that moment when the menu is next
    // handed out or shown, or before that state changes. Filling every scene's list of all scenes at each rebuild
    // costs the square of the number of scenes, and a report destroys hundreds of them one after the other.
    bool masterSceneMenuStale = false;
    static bool menusWaiting;
    ZGraphicsScene *masterScene = nullptr; // It unlocks its slaves when it is destroyed.
    ZConnectionGroup masterConnections;

    QMap<QString, QStringList> sessionProperties;
    /// What a restored session held that the scene did not take, until takeRestoreNotices().
    QStringList restoreNotices;

    QPointer<ZMouseStrategy> mouseStrategy; // Owned, but it may have a parent as well.
    bool mouseHandlingEnabled = true;
};
