#pragma once

#include "gui/panels/zprocessorpanel.h"

#include <memory>

class ZDemodControlWidgetPrivate;

/// The panel of the audio demodulator of the analyser behind a ZSweepProcessor: mode, centre frequency, bandwidth,
/// volume and reference level. Every change goes through the undo stack.
///
/// The sound comes from the analyser's own speaker, so the panel is enabled only for one that is connected by USB.
class ZGUI_EXPORT ZDemodControlWidget : public ZProcessorPanel
{
    Q_OBJECT

public:
    explicit ZDemodControlWidget(QWidget *parent = nullptr);
    ~ZDemodControlWidget() override;

    bool setTarget(QObject *object) override;

protected:
    void changeEvent(QEvent *event) override;
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

private slots:
    void on_radioAM_toggled(bool checked);
    void on_radioFM_toggled(bool checked);
    void on_radioPM_toggled(bool checked);
    void on_radioDetector_toggled(bool checked);
    void on_radioOff_toggled(bool checked);
    void on_sliderVolume_valueChanged(int value);
    void on_sliderReflevel_valueChanged(int value);
    void on_comboRBW_activated(int index);

private:
    friend class ZDemodControlWidgetPrivate;

    const std::unique_ptr<ZDemodControlWidgetPrivate> d;
};
