/*
 * Ties a graph view into its surroundings: the list of living scenes, the context menu and the
 * routing of mouse events. Construction and destruction keep the shared list current, and the
 * menus for locking one scene to another depend on it. Press, release, double click and wheel
 * events are offered to the mouse strategy first and reach the graphics items only if it does not
 * take them, while moves can reach both. The scene owns its strategy, and the entries for locking
 * are filled in just before the menu is handed out or shown.
 */
#include "graphics/scene/zgraphicsscene.h"

#include "graphics/scene/zgraphicsscene_p.h"

#include <algorithm>

#include <QCursor>
#include <QGraphicsSceneEvent>

QList<ZGraphicsScene *> ZGraphicsScene::scenes;

ZGraphicsScene::ZGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
    , d(std::make_unique<ZGraphicsScenePrivate>(this))
{
    connect(addAction(tr("Auto-Adjust")), &QAction::triggered, this, [this] { adjustLevel(true); });
    connect(addAction(tr("Save Image")), &QAction::triggered, this, &ZGraphicsScene::screenShot);
    d->registerOwnSessionProperties();
    // The other menus do not list a new scene until they are rebuilt.
    ZGraphicsScenePrivate::fillWaitingMenus();
    scenes.append(this);
}

ZGraphicsScene::~ZGraphicsScene()
{
    delete d->mouseStrategy;
    // Unlocking a slave emits signals; until the rebuild below the menus show the scenes as they were.
    if (std::any_of(scenes.cbegin(), scenes.cend(),
                    [this](const ZGraphicsScene *scene) { return scene->d->masterScene == this; }))
        ZGraphicsScenePrivate::fillWaitingMenus();
    // Leaves the list before the slaves are unlocked, so nothing that runs in response finds this
    // scene there.
    scenes.removeOne(this);
    // Iterates over a copy, because unlocking emits signals and the shared list could change under
    // the loop.
    const QList<ZGraphicsScene *> others = scenes;
    for (ZGraphicsScene *scene : others) {
        if (scene->masterScene() == this)
            scene->setMasterScene(nullptr);
    }
    updateMasterSceneMenu();
}

QColor ZGraphicsScene::backgroundColor() const
{
    return backgroundBrush().color();
}

void ZGraphicsScene::setBackgroundColor(const QColor &color)
{
    setBackgroundBrush(color);
}

QMenu *ZGraphicsScene::contextMenu() const
{
    // The entries are filled on demand, so code that wants the complete menu must come through
    // here.
    d->fillMasterSceneMenu();
    return &d->contextMenu;
}

QAction *ZGraphicsScene::addAction(const QString &text)
{
    return d->contextMenu.addAction(text);
}

QAction *ZGraphicsScene::addAction(const QIcon &icon, const QString &text)
{
    return d->contextMenu.addAction(icon, text);
}

QMenu *ZGraphicsScene::addMenu(const QString &title)
{
    return d->contextMenu.addMenu(title);
}

QMenu *ZGraphicsScene::addMenu(const QIcon &icon, const QString &title)
{
    return d->contextMenu.addMenu(icon, title);
}

QAction *ZGraphicsScene::addSeparator()
{
    return d->contextMenu.addSeparator();
}

void ZGraphicsScene::setContextMenuEnabled(bool enabled)
{
    d->contextMenu.setEnabled(enabled);
}

void ZGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // A disabled or empty menu lets the event go on to the items.
    if (d->contextMenu.isEnabled() && !d->contextMenu.actions().isEmpty()) {
        d->fillMasterSceneMenu();
        // popup() returns at once, unlike exec(), so the handler does not wait for a choice.
        d->contextMenu.popup(QCursor::pos());
        event->accept();
    } else {
        QGraphicsScene::contextMenuEvent(event);
    }
}

ZMouseStrategy *ZGraphicsScene::mouseStrategy() const
{
    return d->mouseStrategy;
}

void ZGraphicsScene::setMouseStrategy(ZMouseStrategy *strategy)
{
    // Without this test, setting the current strategy again would delete it and keep a dangling
    // pointer.
    if (strategy == d->mouseStrategy)
        return;
    delete d->mouseStrategy;
    d->mouseStrategy = strategy;
}

bool ZGraphicsScene::mouseHandlingEnabled() const
{
    return d->mouseHandlingEnabled;
}

void ZGraphicsScene::setMouseHandlingEnabled(bool enabled)
{
    d->mouseHandlingEnabled = enabled;
}

bool ZGraphicsScenePrivate::strategyTakes(QGraphicsSceneMouseEvent *event) const
{
    // The order matters: the pointer is tested first, and the strategy is not even asked while
    // mouse handling is off.
    return mouseStrategy && mouseHandlingEnabled && mouseStrategy->consumesEvent(event);
}

void ZGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press that the strategy takes does not reach the items, so none of them becomes the mouse
    // grabber through it, and the matching release can go to the strategy too.
    if (d->strategyTakes(event))
        d->mouseStrategy->pressEvent(event);
    else
        QGraphicsScene::mousePressEvent(event);
}

void ZGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // An item that took the press, such as the scroll bar, must get the release wherever the pointer has gone.
    if (!mouseGrabberItem() && d->strategyTakes(event))
        d->mouseStrategy->releaseEvent(event);
    else
        QGraphicsScene::mouseReleaseEvent(event);
}

void ZGraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (d->strategyTakes(event))
        d->mouseStrategy->doubleClickEvent(event);
    else
        QGraphicsScene::mouseDoubleClickEvent(event);
}

void ZGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Leaves out strategyTakes() because moves go to the strategy even while mouse handling is
    // off. The base class gets each move as well, which keeps hovering and dragging of items
    // working.
    if (d->mouseStrategy && d->mouseStrategy->consumesEvent(event))
        d->mouseStrategy->moveEvent(event);
    QGraphicsScene::mouseMoveEvent(event);
}

void ZGraphicsScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (d->mouseStrategy && d->mouseHandlingEnabled) {
        // Here consumesEvent() is not asked. The strategy answers through the accepted flag, and
        // an event it leaves unaccepted goes on to the items.
        d->mouseStrategy->wheelEvent(event);
        if (event->isAccepted())
            return;
    }
    QGraphicsScene::wheelEvent(event);
}

#include "moc_zgraphicsscene.cpp"
