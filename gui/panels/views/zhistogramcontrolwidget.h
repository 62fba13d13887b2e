#pragma once

#include "graphics/views/histogram/zgraphicshistogramscene.h"
#include "gui/panels/zscenepanel.h"

#include <memory>

namespace Ui {
class ZHistogramControlWidget;
}

/// The panel of a ZGraphicsHistogramScene: levels, axes, and how hits are counted and drawn. Only the levels can be
/// undone.
class ZGUI_EXPORT ZHistogramControlWidget : public ZScenePanel<ZGraphicsHistogramScene>
{
    Q_OBJECT

public:
    explicit ZHistogramControlWidget(QWidget *parent = nullptr);
    ~ZHistogramControlWidget() override;

    /// An object of another class unbinds the panel. The result tells whether a scene is bound.
    bool setTarget(QObject *object) override;
    QString activationToolTip() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_buttonReset_clicked();
    void on_checkBoxFreqAxis_toggled(bool checked);
    void on_checkBoxValueAxis_toggled(bool checked);

private:
    void bindCounting();
    void bindDrawing();
    void setResolution(int factor);
    void resolutionChanged(int index);

    const std::unique_ptr<Ui::ZHistogramControlWidget> m_ui;
};
