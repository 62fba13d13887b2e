#pragma once

#include "gui/zguiglobal.h"

#include <QGraphicsView>

/// The view of a graph scene. It keeps the scene rectangle at its own size, so that the scene fills it, unless
/// zooming is enabled.
class ZGUI_EXPORT ZGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit ZGraphicsView(QWidget *parent = nullptr);

    /// Lets the mouse wheel magnify the scene along these axes. Zooming out stops at the whole scene.
    void setSceneZoomEnabled(bool horizontal, bool vertical);

signals:
    void gotFocus();
    void closing();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool sceneCoversView() const;
    void showWholeScene();

    Qt::Orientations m_zoomAxes;
};
