#pragma once

#include "graphics/views/limits/zgraphicslimitscene.h"
#include "gui/panels/zscenepanel.h"

#include <QTime>

#include <memory>

namespace Ui {
class ZLimitsControlWidget;
}

/// The panel of a ZGraphicsLimitScene: the limit, which is one of the ZDataManager's, and how the exposure is gathered
/// and shown. The time frame, the peak count, the bars and a scale set by hand can be undone.
class ZGUI_EXPORT ZLimitsControlWidget : public ZScenePanel<ZGraphicsLimitScene>
{
    Q_OBJECT

public:
    explicit ZLimitsControlWidget(QWidget *parent = nullptr);
    /// Takes the limit away from a scene that is still bound.
    ~ZLimitsControlWidget() override;

    /// An object of another class changes nothing and gives false; null gives true.
    bool setTarget(QObject *object) override;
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
};
