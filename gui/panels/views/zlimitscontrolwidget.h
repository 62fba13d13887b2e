#pragma once

#include "gui/panels/ztargetbinding.h"
#include "gui/widgets/zcontrollerwidget.h"

#include <QTime>

#include <memory>

class ZGraphicsLimitScene;

namespace Ui {
class ZLimitsControlWidget;
}

/// The panel of a ZGraphicsLimitScene: the limit, which is one of the ZDataManager's, and how the exposure is gathered
/// and shown. The time frame, the peak count, the bars and a scale set by hand can be undone.
class ZGUI_EXPORT ZLimitsControlWidget : public ZControllerWidget
{
    Q_OBJECT

public:
    explicit ZLimitsControlWidget(QWidget *parent = nullptr);
    /// Takes the limit away from a scene that is still bound.
    ~ZLimitsControlWidget() override;

    bool canControl(QObject *object) const override;
    /// An object of another class changes nothing and gives false; null gives true.
    bool setTarget(QObject *object) override;
    QObject *target() const override;
    QString activationToolTip() override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_comboBoxLimit_currentIndexChanged(int index);
    void on_buttonExecuteLimitEditor_clicked();
    void on_checkBoxValue1Axis_toggled(bool checked);
    void on_checkBoxValue2Axis_toggled(bool checked);
    void on_checkBoxEnableCountDown_toggled(bool checked);
    void on_buttonAutoScale_clicked();
    void on_buttonReset_clicked();

private:
    void bindEvaluation();
    void bindBars();
    void bindCountDown();
    void countDownTick(QTime time);
    void resetLimits();
    void showLimit();

    const std::unique_ptr<Ui::ZLimitsControlWidget> m_ui;
    ZTargetBinding<ZGraphicsLimitScene> m_scene{this, [this] { setTarget(nullptr); }};
};
