/*
 * Stacks views of scenes in a splitter and gives them a common renderer setup. A graph scene's
 * view lies in a container with a title bar, while another scene's view is itself the pane.
 * Methods that start from a scene therefore search views() for it and climb with paneOf() to the
 * direct child that the splitter knows. The two renderer settings are kept as members, so that
 * insertScene() can apply them to later views too.
 */
#include "gui/widgets/zgraphicsviewsplitter.h"

#include "graphics/scene/zgraphicsscene.h"
#include "gui/widgets/zgraphicsview.h"
#include "gui/widgets/ztitlebar.h"

#include <QEvent>
#include <QOpenGLWidget>

#include <numeric>

ZGraphicsViewSplitter::ZGraphicsViewSplitter(QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
{
}

ZGraphicsView *ZGraphicsViewSplitter::insertScene(QGraphicsScene *scene)
{
    // This changes the scene itself, and so holds for its other views as well.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);

    auto *view = new ZGraphicsView;
    // The painter is not restored between items, so each item has to set the pen, brush and other
    // state that it relies on.
    view->setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
    view->setScene(scene);
    applyRendererState(view);

    QWidget *pane = view;
    if (const auto *graph = qobject_cast<ZGraphicsScene *>(scene)) {
        pane = ZTitlebar::createContainer(view, graph->name());
        auto *titlebar = pane->findChild<ZTitlebar *>();
        titlebar->setSubTitle(graph->sceneTitle());
        // The connection ends with either the scene or the title bar.
        connect(graph, &ZGraphicsScene::sceneTitleChanged, titlebar, &ZTitlebar::setSubTitle);
    }
    addWidget(pane);
    makeRoomForLastPane();
    return view;
}

void ZGraphicsViewSplitter::removeScene(QGraphicsScene *scene)
{
    const QList<ZGraphicsView *> all = views();
    for (ZGraphicsView *view : all) {
        if (view->scene() == scene) {
            view->setScene(nullptr);
            // Takes the title bar along if there is one.
            delete paneOf(view);
        }
    }
}

QList<QGraphicsScene *> ZGraphicsViewSplitter::scenes() const
{
    return findChildren<QGraphicsScene *>();
}

QList<ZGraphicsView *> ZGraphicsViewSplitter::views() const
{
    return findChildren<ZGraphicsView *>();
}

int ZGraphicsViewSplitter::sizeOf(QGraphicsScene *scene) const
{
    const QList<ZGraphicsView *> all = views();
    for (ZGraphicsView *view : all) {
        if (view->scene() == scene)
            return sizes().value(indexOf(paneOf(view)), -1);
    }
    return -1;
}

void ZGraphicsViewSplitter::setOpenGLEnabled(bool enabled)
{
    m_openGL = enabled;
    applyRendererStateToAll();
}

void ZGraphicsViewSplitter::setAntialiasing(bool enabled)
{
    m_antialiasing = enabled;
    applyRendererStateToAll();
}

void ZGraphicsViewSplitter::applyRendererState(ZGraphicsView *view)
{
    // The view owns its viewport and deletes the previous one, so pointers to the old viewport,
    // and its child widgets, do not survive a change of settings.
    view->setViewport(m_openGL ? new QOpenGLWidget : new QWidget);
    // An OpenGL viewport starts every frame blank.
    view->setViewportUpdateMode(m_openGL ? QGraphicsView::FullViewportUpdate : QGraphicsView::MinimalViewportUpdate);
    // Replaces the whole set of hints, so antialiasing has to be set after it.
    view->setRenderHints(QPainter::TextAntialiasing);
    view->setRenderHint(QPainter::Antialiasing, m_antialiasing);
}

void ZGraphicsViewSplitter::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QList<ZGraphicsView *> all = views();
        for (ZGraphicsView *view : all) {
            const auto *graph = qobject_cast<ZGraphicsScene *>(view->scene());
            auto *titlebar = paneOf(view)->findChild<ZTitlebar *>();
            // A pane without a title bar is skipped.
            if (graph && titlebar)
                titlebar->setMainTitle(graph->name());
        }
    }
    QSplitter::changeEvent(event);
}

void ZGraphicsViewSplitter::applyRendererStateToAll()
{
    const QList<ZGraphicsView *> all = views();
    for (ZGraphicsView *view : all)
        applyRendererState(view);
}

void ZGraphicsViewSplitter::makeRoomForLastPane()
{
    // With panes of 300 and 200, the new one is given 250. The sum may exceed the splitter's
    // height, as setSizes() shares out the difference in proportion.
    QList<int> heights = sizes();
    heights.removeLast();
    // The first pane has no others to take an average from, and the division below would be by
    // zero.
    if (heights.isEmpty())
        return;
    heights.append(std::accumulate(heights.cbegin(), heights.cend(), 0) / heights.size());
    setSizes(heights);
}

QWidget *ZGraphicsViewSplitter::paneOf(QWidget *view) const
{
    QWidget *pane = view;
    // The view must lie somewhere inside this splitter, for the loop ends only at a direct child
    // of it.
    while (pane->parentWidget() != this)
        pane = pane->parentWidget();
    return pane;
}

#include "moc_zgraphicsviewsplitter.cpp"
