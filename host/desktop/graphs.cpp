/*
 * Keeps the open scenes in one list and the same scenes by recent use in another, whose head is
 * the current graph. A scene comes in through create(), called by open() and restore(), and goes
 * out through close(). The area reports each view it makes, and watch() then leads the view's
 * focus to activate() and its closing to close(). The panels are offered a scene when it becomes
 * current and have it withdrawn before it is deleted.
 */
#include "host/desktop/graphs.h"

#include "core/types/zsettings.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "gui/widgets/zgraphicsview.h"
#include "host/desktop/grapharea.h"
#include "host/desktop/panels.h"

namespace {

// One timer serves all scenes; 40 ms comes to 25 rounds a second.
constexpr int FrameIntervalMs = 40;

// The first graph's class is stored as Graphs/0/class, next to what the scene saves itself.
constexpr const char *GraphsGroup = "Graphs";
constexpr const char *CountKey = "count";
constexpr const char *ClassKey = "class";
constexpr const char *ArrangementKey = "arrangement";

} // namespace

Graphs::Graphs(GraphArea *area, Panels *panels)
    : m_area(area)
    , m_panels(panels)
{
    connect(m_area, &GraphArea::viewCreated, this, &Graphs::watch);
    connect(m_area, &GraphArea::sceneRaised, this, &Graphs::activate);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        for (ZGraphicsScene *scene : qAsConst(m_scenes))
            scene->advance();
    });
    m_frameTimer.start(FrameIntervalMs);
}

Graphs::~Graphs()
{
    // close() emits currentChanged, which should not reach receivers while this object is being
    // destroyed. It also uses the area and the panels, so both must still exist here.
    const QSignalBlocker blocker(this);
    while (!m_scenes.isEmpty())
        close(m_scenes.last());
}

void Graphs::open(const QString &className)
{
    if (ZGraphicsScene *scene = create(className))
        scene->setProcessor(m_processor);
}

void Graphs::setProcessor(ZSweepProcessor *processor)
{
    m_processor = processor;
    for (ZGraphicsScene *scene : scenes())
        scene->setProcessor(processor);
}

void Graphs::save(QSettings *settings) const
{
    // Saving two graphs over four would otherwise leave the groups 2 and 3 behind.
    settings->remove(GraphsGroup);
    settings->beginGroup(GraphsGroup);
    settings->setValue(CountKey, m_scenes.size());
    settings->setValue(ArrangementKey, m_area->saveState());
    for (int i = 0; i < m_scenes.size(); ++i) {
        settings->beginGroup(QString::number(i));
        settings->setValue(ClassKey, QLatin1String(m_scenes.at(i)->metaObject()->className()));
        m_scenes.at(i)->saveSession(settings);
        settings->endGroup();
    }
    settings->endGroup();
}

void Graphs::restore(QSettings *settings)
{
    // Full paths keep the settings outside any group while create() runs, so code that reads them
    // there finds its keys from the root.
    const auto key = [](const QString &path) { return QLatin1String(GraphsGroup) + QLatin1Char('/') + path; };
    const int count = settings->value(key(CountKey)).toInt();
    for (int i = 0; i < count; ++i) {
        const QString group = key(QString::number(i));
        // Creating it has bound the spectrum panel, which loads the session's markers.
        if (ZGraphicsScene *scene = create(settings->value(group + QLatin1Char('/') + ClassKey).toString())) {
            settings->beginGroup(group);
            scene->restoreSession(settings);
            settings->endGroup();
        }
    }
    // The arrangement comes after the graphs, since arrange() deals out the scenes already
    // inserted. If the state cannot be read, they stay in the tabs that create() gave them.
    if (m_scenes.isEmpty())
        create(QLatin1String(ZGraphicsSpectrumScene::staticMetaObject.className()));
    else
        m_area->restoreState(settings->value(key(ArrangementKey)).toByteArray());
    // Restoring the front tab emits no sceneRaised, and create() has left the last graph current,
    // so the right one is activated here. In columns that is the first.
    ZGraphicsScene *front = m_area->frontScene();
    activate(front ? front : m_scenes.first());
}

QStringList Graphs::takeRestoreNotices()
{
    QStringList notices;
    for (ZGraphicsScene *scene : qAsConst(m_scenes))
        notices << scene->takeRestoreNotices();
    notices.removeDuplicates();
    return notices;
}

void Graphs::retranslate()
{
    QMap<QString, int> counts;
    for (ZGraphicsScene *scene : qAsConst(m_scenes)) {
        const QString label = ZGraphicsSceneFactory::findLabel(*scene);
        // Three graphs labelled A are named A, A 2 and A 3 in the order of opening. Closing one
        // leaves the other names alone until the next call.
        const int number = ++counts[label];
        scene->setName(number == 1 ? label : QStringLiteral("%1 %2").arg(label, QString::number(number)));
    }
    m_area->updateNames();
}

ZGraphicsScene *Graphs::create(const QString &className)
{
    ZGraphicsScene *scene = ZGraphicsSceneFactory::create(className, this);
    if (!scene)
        return nullptr;
    scene->applyProperties(ZSettings::applicationSettings());
    // The scene must be listed before retranslate() can name it, and named before insertScene()
    // uses the name for its tab.
    m_scenes.append(scene);
    retranslate();
    m_area->insertScene(scene);
    activate(scene);
    return scene;
}

void Graphs::watch(ZGraphicsScene *scene, ZGraphicsView *view)
{
    // With the scene as context, a close still queued when the scene is deleted is dropped instead
    // of running with a dangling pointer.
    connect(view, &ZGraphicsView::gotFocus, scene, [this, scene] { activate(scene); });
    // Closing deletes the view, so not from within its signal.
    connect(
        view, &ZGraphicsView::closing, scene, [this, scene] { close(scene); }, Qt::QueuedConnection);
}

void Graphs::activate(ZGraphicsScene *scene)
{
    m_byRecentUse.removeOne(scene);
    m_byRecentUse.prepend(scene);
    m_panels->offer(scene);
    emit currentChanged();
}

void Graphs::close(ZGraphicsScene *scene)
{
    // Both lists let go of the scene first, because removing its tab can raise the next one and
    // call activate() before this method is done.
    m_scenes.removeOne(scene);
    m_byRecentUse.removeOne(scene);
    m_panels->withdraw(scene);
    // The view would pass the focus on to the next one while it is being deleted.
    m_area->setFocus();
    m_area->removeScene(scene);
    delete scene;

    // Goes from the least to the most recently used: with C, A, B in the list, B is offered first
    // and the current graph C last.
    std::for_each(m_byRecentUse.crbegin(), m_byRecentUse.crend(), [this](auto *other) { m_panels->offer(other); });
    emit currentChanged();
}

#include "moc_graphs.cpp"
