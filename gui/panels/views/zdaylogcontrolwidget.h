#pragma once

#include "graphics/views/daylog/zgraphicsdaylogscene.h"
#include "gui/panels/zscenepanel.h"

#include <memory>

namespace Ui {
class ZDaylogControlWidget;
}

/// The panel of a ZGraphicsDaylogScene: levels, time span, filling and axes. Only the levels can be undone.
class ZGUI_EXPORT ZDaylogControlWidget : public ZScenePanel<ZGraphicsDaylogScene>
{
    Q_OBJECT

public:
    explicit ZDaylogControlWidget(QWidget *parent = nullptr);
    ~ZDaylogControlWidget() override;

    /// An object of another class changes nothing. The result tells whether a scene is bound.
    bool setTarget(QObject *object) override;
    QString activationToolTip() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_timespan_currentIndexChanged(int index);
    void on_buttonReset_clicked();
    void on_checkBoxTimeAxis_toggled(bool checked);
    void on_checkBoxValueAxis_toggled(bool checked);

private:
    const std::unique_ptr<Ui::ZDaylogControlWidget> m_ui;
};
