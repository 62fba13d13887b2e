#pragma once

#include <QList>
#include <QSize>
#include <QStackedWidget>

class QScrollArea;
class QSplitter;
class QTabWidget;
class ZGraphicsScene;
class ZGraphicsView;
class ZGraphicsViewSplitter;

/// Where the graphs are shown: each in a tab of its own, or side by side in columns, as the user chooses. Either way
/// a graph keeps a usable size however many are open.
class GraphArea : public QStackedWidget
{
    Q_OBJECT

public:
    enum class Arrangement { Tabs, Columns };
    static constexpr int MaxColumns = 3;
    /// In columns no graph gets less than this, room enough for its axes, scales and texts; where the graphs do
    /// not fit, the area scrolls.
    static constexpr QSize MinimumGraphSize{300, 240};

    explicit GraphArea(QWidget *parent = nullptr);

    /// Shows \a scene after the others; in tabs, in front of them. The area does not own it.
    void insertScene(ZGraphicsScene *scene);
    /// Deletes the scene's view at once, so do not call it from one of its signals.
    void removeScene(ZGraphicsScene *scene);
    QList<ZGraphicsView *> views() const;

    Arrangement arrangement() const { return m_arrangement; }
    int columnCount() const { return m_columnCount; }
    /// Shows every graph anew, in tabs or in \a columns columns (1 to MaxColumns). This replaces every view.
    void arrange(Arrangement arrangement, int columns = 1);

    /// Brings the scene's tab to the front, if it has one.
    void raiseScene(ZGraphicsScene *scene);
    /// The scene whose tab is in front; null in columns.
    ZGraphicsScene *frontScene() const;

    /// The arrangement, the sizes of the columns and the graph in front.
    QByteArray saveState() const;
    /// Call it once the graphs are shown. False for a state that it cannot read, which changes nothing.
    bool restoreState(const QByteArray &state);
    /// The tabs take the names that the scenes have now.
    void updateNames();

signals:
    /// Each time a view is made for a scene, arranging anew included.
    void viewCreated(ZGraphicsScene *scene, ZGraphicsView *view);
    /// The user has brought the tab of \a scene to the front.
    void sceneRaised(ZGraphicsScene *scene);

private:
    void place(ZGraphicsScene *scene);
    /// The splitter that holds the scene's view, or null.
    ZGraphicsViewSplitter *holderOf(const ZGraphicsScene *scene) const;
    ZGraphicsViewSplitter *newHolder() const;

    QTabWidget *const m_tabs;
    QSplitter *const m_columns;
    QScrollArea *const m_columnsScroller;
    QList<ZGraphicsViewSplitter *> m_columnHolders;
    QList<ZGraphicsScene *> m_scenes;
    Arrangement m_arrangement = Arrangement::Tabs;
    int m_columnCount = 1;
};
