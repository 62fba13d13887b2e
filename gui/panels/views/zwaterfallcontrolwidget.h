#pragma once

#include "graphics/views/waterfall/zgraphicswaterfallscene.h"
#include "gui/panels/zscenepanel.h"

#include <memory>

namespace Ui {
class ZWaterfallControlWidget;
}

/// The panel of a ZGraphicsWaterfallScene: levels, axes, blur, and the lines that are shown and kept. Only the levels
/// can be undone.
class ZGUI_EXPORT ZWaterfallControlWidget : public ZScenePanel<ZGraphicsWaterfallScene>
{
    Q_OBJECT

public:
    explicit ZWaterfallControlWidget(QWidget *parent = nullptr);
    ~ZWaterfallControlWidget() override;

    /// An object of another class unbinds the panel. The result tells whether a scene is bound.
    bool setTarget(QObject *object) override;
    QString activationToolTip() override;

public slots:
    /// Shows how full the waterfall's cache is.
    void updateCacheData();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_checkBoxFreqAxis_toggled(bool checked);
    void on_checkBoxTimeAxis_toggled(bool checked);

private:
    void bindDrawing();
    void bindCache();

    const std::unique_ptr<Ui::ZWaterfallControlWidget> m_ui;
};
