/*
 * Gives each scene a view inside a ZGraphicsViewSplitter, which is either a tab page made for that
 * scene or one of the column splitters made up front. m_scenes holds the scenes in the order they
 * were placed, and place() and removeScene() keep it in step with the holders. Changing the layout
 * takes each scene out and places it again, so views come and go while the scenes, which the
 * caller owns, stay. Code that needs a view therefore has to take it from viewCreated each time.
 */
#include "host/desktop/grapharea.h"

#include "graphics/scene/zgraphicsscene.h"
#include "gui/widgets/zgraphicsview.h"
#include "gui/widgets/zgraphicsviewsplitter.h"

#include <QDataStream>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVector>

#include <algorithm>

namespace {

// Written first in the saved state, and restoreState() turns down any other number. Raise it when
// the fields or their order change.
constexpr quint8 StateVersion = 1;

} // namespace

GraphArea::GraphArea(QWidget *parent)
    : QStackedWidget(parent)
    , m_tabs(new QTabWidget)
    , m_columns(new QSplitter(Qt::Horizontal))
    , m_columnsScroller(new QScrollArea)
{
    m_tabs->setObjectName(QStringLiteral("graphTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setTabBarAutoHide(true);
    // A page holds the view of one scene, so its first view tells which scene it is. After the
    // last tab has gone the index is -1, the page is null and nothing is emitted.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (const auto *page = qobject_cast<ZGraphicsViewSplitter *>(m_tabs->widget(index)); page) {
            if (const QList<ZGraphicsView *> shown = page->views(); !shown.isEmpty())
                emit sceneRaised(qobject_cast<ZGraphicsScene *>(shown.first()->scene()));
        }
    });
    addWidget(m_tabs);

    m_columns->setObjectName(QStringLiteral("graphColumns"));
    m_columns->setChildrenCollapsible(false);
    // All columns exist from the start and stay hidden until place() fills them, so the splitter
    // has the same number of widgets whatever the column count.
    for (int i = 0; i < MaxColumns; ++i) {
        m_columnHolders.append(newHolder());
        m_columns->addWidget(m_columnHolders.last());
        m_columnHolders.last()->hide();
    }
    // The columns fill the area; once their graphs would get smaller than usable, the area scrolls instead, across
    // too when the columns chosen do not fit side by side.
    m_columnsScroller->setObjectName(QStringLiteral("graphColumnsScroller"));
    m_columnsScroller->setFrameShape(QFrame::NoFrame);
    m_columnsScroller->setWidgetResizable(true);
    m_columnsScroller->setWidget(m_columns);
    addWidget(m_columnsScroller);
}

void GraphArea::insertScene(ZGraphicsScene *scene)
{
    // place() brings the new tab to the front, which would otherwise go out as sceneRaised.
    const QSignalBlocker blocker(m_tabs);
    place(scene);
}

void GraphArea::removeScene(ZGraphicsScene *scene)
{
    ZGraphicsViewSplitter *holder = holderOf(scene);
    m_scenes.removeOne(scene);
    if (!holder)
        return;
    holder->removeScene(scene);
    // Deleting a page also takes out its tab. If it was in front, the tab widget reports the next
    // one and sceneRaised follows, unless the caller blocks it as arrange() does. A column is kept
    // for reuse, as m_columnHolders still lists it.
    if (m_arrangement == Arrangement::Tabs)
        delete holder;
    else if (holder->views().isEmpty())
        holder->hide();
}

QList<ZGraphicsView *> GraphArea::views() const
{
    QList<ZGraphicsView *> all;
    for (const ZGraphicsScene *scene : m_scenes) {
        if (const ZGraphicsViewSplitter *holder = holderOf(scene)) {
            for (ZGraphicsView *view : holder->views()) {
                // A column can hold views of several scenes. Without this check, two scenes with
                // one view each in the same column would give four entries.
                if (view->scene() == scene)
                    all.append(view);
            }
        }
    }
    return all;
}

void GraphArea::arrange(Arrangement arrangement, int columns)
{
    const QSignalBlocker blocker(m_tabs);
    // A copy, because removeScene() and place() both change m_scenes. Going through it in order
    // keeps the order of the graphs.
    const QList<ZGraphicsScene *> scenes = m_scenes;
    // m_arrangement must still have its old value here, since removeScene() uses it to choose
    // between deleting and hiding the holder. Set to Tabs too early, it would delete a column that
    // m_columnHolders still lists.
    for (ZGraphicsScene *scene : scenes)
        removeScene(scene);
    while (m_tabs->count() > 0)
        delete m_tabs->widget(0);

    m_arrangement = arrangement;
    // 0 becomes 1 and 7 becomes 3, so place() has at least one column to choose from and stays
    // within m_columnHolders.
    m_columnCount = std::clamp(columns, 1, int(MaxColumns));
    setCurrentWidget(arrangement == Arrangement::Tabs ? static_cast<QWidget *>(m_tabs) : m_columnsScroller);
    for (ZGraphicsScene *scene : scenes)
        place(scene);
    m_tabs->setCurrentIndex(0);
    QList<int> widths;
    // A viewport 1200 pixels wide with two columns gives 600, 600 and 0.
    for (int i = 0; i < MaxColumns; ++i)
        widths.append(i < m_columnCount ? m_columnsScroller->viewport()->width() / m_columnCount : 0);
    m_columns->setSizes(widths);
}

void GraphArea::raiseScene(ZGraphicsScene *scene)
{
    const QSignalBlocker blocker(m_tabs);
    if (ZGraphicsViewSplitter *holder = holderOf(scene); holder && m_arrangement == Arrangement::Tabs)
        m_tabs->setCurrentWidget(holder);
}

ZGraphicsScene *GraphArea::frontScene() const
{
    if (m_arrangement != Arrangement::Tabs)
        return nullptr;
    const auto *page = qobject_cast<ZGraphicsViewSplitter *>(m_tabs->currentWidget());
    const QList<ZGraphicsView *> shown = page ? page->views() : QList<ZGraphicsView *>();
    return shown.isEmpty() ? nullptr : qobject_cast<ZGraphicsScene *>(shown.first()->scene());
}

QByteArray GraphArea::saveState() const
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    // restoreState() reads the same fields in the same order. The states of all MaxColumns columns
    // follow, used or not, so their number need not be stored.
    out << StateVersion << qint32(m_arrangement) << qint32(m_columnCount) << qint32(m_tabs->currentIndex())
        << m_columns->saveState();
    for (const ZGraphicsViewSplitter *holder : m_columnHolders)
        out << holder->saveState();
    return state;
}

bool GraphArea::restoreState(const QByteArray &state)
{
    QDataStream in(state);
    quint8 version = 0;
    qint32 arrangement = 0, columns = 0, front = 0;
    QByteArray widths;
    QVector<QByteArray> heights(MaxColumns);
    in >> version >> arrangement >> columns >> front >> widths;
    for (QByteArray &column : heights)
        in >> column;
    // A stream that runs out of data keeps its error status, so one check after all the reads also
    // catches an empty or cut-off state. The column count needs no check, as arrange() clamps it.
    if (in.status() != QDataStream::Ok || version != StateVersion
        || (arrangement != qint32(Arrangement::Tabs) && arrangement != qint32(Arrangement::Columns)))
        return false;

    // Arranging comes first because it replaces the views and sets equal widths, which would undo
    // the sizes restored below.
    arrange(Arrangement(arrangement), columns);
    m_columns->restoreState(widths);
    for (int i = 0; i < MaxColumns; ++i)
        m_columnHolders.at(i)->restoreState(heights.at(i));
    const QSignalBlocker blocker(m_tabs);
    // With three tabs, a stored 5 becomes 2. Without tabs the upper bound would be -1, below the
    // lower one, which std::clamp does not allow; std::max makes it 0.
    m_tabs->setCurrentIndex(std::clamp(front, 0, std::max(0, m_tabs->count() - 1)));
    return true;
}

void GraphArea::updateNames()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        const auto *page = qobject_cast<ZGraphicsViewSplitter *>(m_tabs->widget(i));
        const QList<ZGraphicsView *> shown = page ? page->views() : QList<ZGraphicsView *>();
        if (const auto *scene = shown.isEmpty() ? nullptr : qobject_cast<ZGraphicsScene *>(shown.first()->scene()))
            m_tabs->setTabText(i, scene->name());
    }
}

void GraphArea::place(ZGraphicsScene *scene)
{
    m_scenes.append(scene);
    ZGraphicsView *view = nullptr;
    if (m_arrangement == Arrangement::Tabs) {
        ZGraphicsViewSplitter *page = newHolder();
        view = page->insertScene(scene);
        m_tabs->setCurrentIndex(m_tabs->addTab(page, scene->name()));
    } else {
        // The column with the fewest graphs, the leftmost of those.
        ZGraphicsViewSplitter *column =
            *std::min_element(m_columnHolders.cbegin(), m_columnHolders.cbegin() + m_columnCount,
                              [](const auto *a, const auto *b) { return a->views().size() < b->views().size(); });
        // With two columns, graphs 1, 3 and 5 go to the left one and 2 and 4 to the right.
        view = column->insertScene(scene);
        // The viewport, inside the view's frame, is what must keep the usable size.
        const int frame = 2 * view->frameWidth();
        view->setMinimumSize(MinimumGraphSize + QSize(frame, frame));
        column->show();
    }
    // Emitted once the view is in its holder, so a receiver can already find it through views().
    // The callers' blockers cover m_tabs alone and do not hold this signal back.
    emit viewCreated(scene, view);
}

ZGraphicsViewSplitter *GraphArea::holderOf(const ZGraphicsScene *scene) const
{
    // Searches all descendants, so tab pages and columns are found alike, whatever the
    // arrangement.
    const QList<ZGraphicsViewSplitter *> holders = findChildren<ZGraphicsViewSplitter *>();
    for (ZGraphicsViewSplitter *holder : holders) {
        const QList<ZGraphicsView *> shown = holder->views();
        if (std::any_of(shown.cbegin(), shown.cend(), [scene](const auto *view) { return view->scene() == scene; }))
            return holder;
    }
    return nullptr;
}

ZGraphicsViewSplitter *GraphArea::newHolder() const
{
    // Has no parent yet. The caller must add it to the tabs or the columns, which take ownership
    // and bring it within reach of holderOf().
    auto *holder = new ZGraphicsViewSplitter;
    holder->setChildrenCollapsible(false);
    return holder;
}

#include "moc_grapharea.cpp"
