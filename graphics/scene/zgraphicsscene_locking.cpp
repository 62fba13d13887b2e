// Locking a scene to a master, and the names and titles that go with it.

#include "graphics/scene/zgraphicsscene_p.h"

#include <utility>

namespace {

// The data of the entries of the submenu. Any other text is the name of a scene.
constexpr int UnlockData = 0;
constexpr const char *LockAllData = "*";

} // namespace

QString ZGraphicsScene::name() const
{
    return d->name;
}

// The other scenes list this name in their submenus, so those are marked for a refill too.
void ZGraphicsScene::setName(const QString &name)
{
    d->name = name;
    updateMasterSceneMenu();
}

QString ZGraphicsScene::sceneTitle() const
{
    return d->sceneTitle;
}

// Stores the bare title; only the signal names the master. With a master called A, "Peak" is
// announced as "Peak - (A)" and an empty title as "(A)".
void ZGraphicsScene::setSceneTitle(const QString &title)
{
    d->sceneTitle = title;
    if (!d->masterScene) {
        emit sceneTitleChanged(title);
        return;
    }
    const QString separator = title.isEmpty() ? QString() : QStringLiteral(" - ");
    emit sceneTitleChanged(QStringLiteral("%1%2(%3)").arg(title, separator, d->masterScene->name()));
}

ZGraphicsScene *ZGraphicsScene::masterScene() const
{
    return d->masterScene;
}

// Walks up the masters until it meets this scene or the end, so null gives false. The walk ends
// because setMasterScene() refuses a lock that would close a ring.
bool ZGraphicsScenePrivate::leads(const ZGraphicsScene *scene) const
{
    while (scene && scene != q)
        scene = scene->masterScene();
    return scene == q;
}

// Null unlocks. The scene then takes the former master's title, announced without a suffix because
// masterScene is already null.
void ZGraphicsScene::setMasterScene(ZGraphicsScene *master)
{
    if (d->leads(master))
        return;
    // The menus show the locks of their last rebuild.
    ZGraphicsScenePrivate::fillWaitingMenus();

    // The former master must not hear of what is taken over from the new one.
    d->masterConnections.clear();
    const ZGraphicsScene *former = std::exchange(d->masterScene, nullptr);
    if (master)
        d->follow(master);
    else if (former)
        setSceneTitle(former->sceneTitle());
}

void ZGraphicsScenePrivate::follow(ZGraphicsScene *master)
{
    using Scene = ZGraphicsScene;

    // Binding a processor can process events.
    const QPointer<Scene> self(q);
    const QPointer<Scene> other(master);
    q->setProcessor(master->processor());
    // The events may have destroyed either scene, or locked the master to this one, which would
    // now close a ring.
    if (!self || !other || leads(master))
        return;

    q->setDynamic(master->dynamic());
    q->setMeasureUnit(master->measureUnit());
    // A change of unit can move the noise and the reference and clear the prefix, so these are
    // copied after it. The reference is also checked against the unit in force.
    q->setNoise(master->noise());
    q->setReference(master->reference());
    q->setUnitScaling(master->unitScaling());
    q->setFrequencyScalingLogarithmic(master->isFrequencyScalingLogarithmic());

    masterConnections.clear();
    // Values travel both ways: these connections bring them down, and change() hands them up. If
    // this scene's reference goes from -120 to -100, the master stores -100 and signals it back
    // here, where it equals the stored value and the round ends.
    masterConnections << QObject::connect(master, &Scene::dynamicChanged, q, &Scene::setDynamic)
                      << QObject::connect(master, &Scene::measureUnitChanged, q, &Scene::setMeasureUnit)
                      << QObject::connect(master, &Scene::noiseChanged, q, &Scene::setNoise)
                      << QObject::connect(master, &Scene::referenceChanged, q, &Scene::setReference)
                      << QObject::connect(master, &Scene::unitScalingChanged, q, &Scene::setUnitScaling)
                      << QObject::connect(master, qOverload<ZSweepProcessor *>(&Scene::processorChanged), q,
                                          &Scene::setProcessor)
                      << QObject::connect(master, &Scene::freqLogScalingChanged, q,
                                          &Scene::setFrequencyScalingLogarithmic);
    // Set only now, so that change() did not hand the values copied above back to the master. The
    // title comes last because its suffix needs the master's name.
    masterScene = master;
    q->setSceneTitle(master->sceneTitle());
}

QAction *ZGraphicsScenePrivate::addLockAction(const QString &text, const QVariant &data)
{
    QAction *action = masterSceneMenu->addAction(text, q, &ZGraphicsScene::actionMasterSceneTriggered);
    action->setData(data);
    return action;
}

// Without a caller, the other scenes are told as well. They get this scene as the caller, which
// keeps them from passing the call on again.
void ZGraphicsScene::updateMasterSceneMenu(ZGraphicsScene *caller)
{
    if (!d->masterSceneMenu) {
        if (!d->contextMenu.actions().isEmpty())
            addSeparator();
        d->masterSceneMenu = addMenu(tr("lock to scene"));
        connect(d->masterSceneMenu, &QMenu::aboutToShow, this, [this] { d->fillMasterSceneMenu(); });
    }
    d->masterSceneMenuStale = true;
    ZGraphicsScenePrivate::menusWaiting = true;

    if (!caller) {
        const QList<ZGraphicsScene *> others = scenes;
        for (ZGraphicsScene *scene : others) {
            if (scene != this)
                scene->updateMasterSceneMenu(this);
        }
    }
}

// Shared by all scenes. It may stay true after a submenu was filled on being shown; the next pass
// then finds that one no longer stale and skips it.
bool ZGraphicsScenePrivate::menusWaiting = false;

void ZGraphicsScenePrivate::fillWaitingMenus()
{
    if (!std::exchange(menusWaiting, false))
        return;
    for (ZGraphicsScene *scene : qAsConst(ZGraphicsScene::scenes))
        scene->d->fillMasterSceneMenu();
}

void ZGraphicsScenePrivate::fillMasterSceneMenu()
{
    if (!masterSceneMenu || !masterSceneMenuStale)
        return;
    masterSceneMenuStale = false;

    // One of the entries may be emitting its signal.
    const QList<QAction *> entries = masterSceneMenu->actions();
    for (QAction *entry : entries) {
        masterSceneMenu->removeAction(entry);
        entry->deleteLater();
    }

    if (masterScene)
        addLockAction(ZGraphicsScene::tr("unlock scene from %1").arg(masterScene->name()), UnlockData);
    else
        addLockAction(ZGraphicsScene::tr("lock all free scenes to this"), QString::fromLatin1(LockAllData));
    masterSceneMenu->addSeparator();

    for (ZGraphicsScene *scene : qAsConst(ZGraphicsScene::scenes)) {
        // A scene that already follows this one cannot become its master. With B locked to A, B is
        // disabled in A's submenu, while A stays enabled in B's.
        if (scene != q)
            addLockAction(scene->name(), scene->name())->setDisabled(leads(scene));
    }
}

void ZGraphicsScene::actionMasterSceneTriggered()
{
    const auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;

    // As variants, the name "0" and the number 0 are equal.
    const QVariant data = action->data();
    const QPointer<ZGraphicsScene> alive(this);
    if (data.userType() == QMetaType::Int)
        setMasterScene(nullptr);
    else if (data.toString() == QLatin1String(LockAllData))
        d->lockFreeScenes();
    else
        d->lockToSceneNamed(data.toString());

    if (alive)
        updateMasterSceneMenu();
}

void ZGraphicsScenePrivate::lockFreeScenes()
{
    // Each lock can process events.
    const QPointer<ZGraphicsScene> self(q);
    const QList<QPointer<ZGraphicsScene>> candidates(ZGraphicsScene::scenes.cbegin(), ZGraphicsScene::scenes.cend());
    for (const QPointer<ZGraphicsScene> &scene : candidates) {
        // Scenes with a master keep it. This scene is among the candidates too, but
        // setMasterScene() refuses to lock it to itself.
        if (self && scene && !scene->masterScene())
            scene->setMasterScene(self);
    }
}

void ZGraphicsScenePrivate::lockToSceneNamed(const QString &sceneName)
{
    for (ZGraphicsScene *scene : qAsConst(ZGraphicsScene::scenes)) {
        if (scene != q && scene->name() == sceneName) {
            // The first other scene of that name is taken. If it follows this one by now, this
            // scene is unlocked instead. The loop has to end here, as locking can process events
            // that change the list.
            q->setMasterScene(leads(scene) ? nullptr : scene);
            return;
        }
    }
}
