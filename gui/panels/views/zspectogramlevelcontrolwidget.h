#pragma once

#include "core/types/zunits.h"
#include "gui/panels/ztargetbinding.h"
#include "gui/zguiglobal.h"

#include <QWidget>

#include <memory>

class ZGraphicsScene;

namespace Ui {
class ZSpectogramLevelControlWidget;
}

/// The level settings of a view: reference, dynamic and cut-off or, for a linear unit, full scale and SI prefix. Every
/// change but that of the prefix goes through the undo stack.
///
/// It is no panel of its own. The panels of the views embed it and hand it their scene.
class ZGUI_EXPORT ZSpectogramLevelControlWidget : public QWidget
{
    Q_OBJECT

public:
    /// The parts that can be shown, as bits.
    enum Feature : int {
        DynamicRow = 0x01,
        ReferenceRow = 0x02,
        CompressionRow = 0x04, ///< Has no effect on the scene.
        AutoAdjustBox = 0x08,
        AdjustButton = 0x10,
        NoiseRow = 0x20,
        UnitPrefixRow = 0x40,
        ScalingRow = 0x80,

        DecibelRows = DynamicRow | ReferenceRow | NoiseRow,
        LinearRows = UnitPrefixRow | ScalingRow,
        DefaultFeatures = DecibelRows | AdjustButton | AutoAdjustBox,
    };

    explicit ZSpectogramLevelControlWidget(QWidget *parent = nullptr);
    ~ZSpectogramLevelControlWidget() override;

public slots:
    /// Attaches the controls to a scene; null detaches them, as does the scene's destruction. With
    /// \a enableControlSwitching the scene's unit decides from now on between DecibelRows and LinearRows.
    void setSpectrogram(ZGraphicsScene *spectogram, bool enableControlSwitching = false);
    /// Shows the parts whose Feature bit is set, and hides the others.
    void setFeatures(int features);
    /// Shows the DecibelRows in place of the LinearRows, whatever the unit.
    void switchToReferenceDynamic();
    /// The other way round.
    void switchToUnitScaling();

protected:
    void changeEvent(QEvent *event) override;

private:
    void bindLevels();
    void bindLinearScale();

    void onScalingChanged(double fullScale);
    void measureUnitChanged(const emu_entry *unit);
    void dynamicChanged(double dynamic);
    void unitScaleChanged();

    const std::unique_ptr<Ui::ZSpectogramLevelControlWidget> m_ui;
    ZTargetBinding<ZGraphicsScene> m_scene{this};
    int m_features = DefaultFeatures;
};
