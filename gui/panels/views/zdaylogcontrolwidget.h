#pragma once

#include "gui/panels/ztargetbinding.h"
#include "gui/widgets/zcontrollerwidget.h"

#include <memory>

class ZGraphicsDaylogScene;

namespace Ui {
class ZDaylogControlWidget;
}

/// The panel of a ZGraphicsDaylogScene: levels, time span, filling and axes. Only the levels can be undone.
class ZGUI_EXPORT ZDaylogControlWidget : public ZControllerWidget
{
    Q_OBJECT

public:
    explicit ZDaylogControlWidget(QWidget *parent = nullptr);
    ~ZDaylogControlWidget() override;

    bool canControl(QObject *object) const override;
    /// An object of another class changes nothing. The result tells whether a scene is bound.
    bool setTarget(QObject *object) override;
    QObject *target() const override;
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
    ZTargetBinding<ZGraphicsDaylogScene> m_scene{this, [this] { setTarget(nullptr); }};
};
