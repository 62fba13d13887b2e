#pragma once

#include "graphics/views/channelpower/zgraphicschannelpowerscene.h"
#include "gui/panels/zscenepanel.h"

#include <memory>

class ZChannelInfoModel;

namespace Ui {
class ZChannelPowerControlWidget;
}

/// The panel of a ZGraphicsChannelPowerScene: levels, axes, and which bars are shown with which value. Only the levels
/// can be undone. The panel stays enabled without a scene.
///
/// When the registry's channel plans change, the bound view loses its plan until its processor gets a profile.
class ZGUI_EXPORT ZChannelPowerControlWidget : public ZScenePanel<ZGraphicsChannelPowerScene>
{
    Q_OBJECT

public:
    explicit ZChannelPowerControlWidget(QWidget *parent = nullptr);
    ~ZChannelPowerControlWidget() override;

    /// An object of another class changes nothing. The result tells whether a scene is bound.
    bool setTarget(QObject *object) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_checkBoxFreqAxis_toggled(bool checked);
    void on_checkBoxValueAxis_toggled(bool checked);

private:
    void bindChannelType();
    void bindTraces();
    void bindTrace(int traceId, QAbstractButton *bars, QAbstractButton *line, QAbstractButton *reset = nullptr);
    void bindMode();
    void resetChannelInfoRoot();

    const std::unique_ptr<Ui::ZChannelPowerControlWidget> m_ui;
    ZChannelInfoModel *const m_channelModel;
};
