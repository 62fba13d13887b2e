#pragma once

#include "gui/zguiglobal.h"

#include <QSplitter>

class QGraphicsScene;
class ZGraphicsView;

/// Shows scenes one above the other, each graph scene under a title bar with its name and title.
class ZGUI_EXPORT ZGraphicsViewSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit ZGraphicsViewSplitter(QWidget *parent = nullptr);

    /// Adds a view at the bottom, as high as the others are on average. The scene keeps its owner.
    ZGraphicsView *insertScene(QGraphicsScene *scene);
    /// Deletes the scene's views at once, so do not call it from one of their signals. The scene lives on.
    void removeScene(QGraphicsScene *scene);

    /// The scenes that are children of the splitter, whether they are shown or not.
    QList<QGraphicsScene *> scenes() const;
    QList<ZGraphicsView *> views() const;
    /// The height that the scene's view has in the splitter, or -1.
    int sizeOf(QGraphicsScene *scene) const;

    /// Both are off at first. They apply to present and future views.
    void setOpenGLEnabled(bool enabled);
    void setAntialiasing(bool enabled);
    /// Gives the view a new viewport and render hints according to these two settings.
    void applyRendererState(ZGraphicsView *view);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyRendererStateToAll();
    void makeRoomForLastPane();
    QWidget *paneOf(QWidget *view) const;

    bool m_openGL = false;
    bool m_antialiasing = false;
};
