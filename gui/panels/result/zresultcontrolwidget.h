#pragma once

#include "gui/panels/zprocessorpanel.h"

#include <memory>

class ZResultControlWidgetPrivate;

/// The read-out of a ZSweepProcessor: the newest value, and the peak of one trace with the calibration that was applied
/// to it. The peak is shown in the display unit, or in every unit that suits the sensor.
///
/// It follows each finished sweep while the panel is visible, and shows the trace and unit chosen at once. After
/// another correction it shows no peak until the next sweep.
class ZGUI_EXPORT ZResultControlWidget : public ZProcessorPanel
{
    Q_OBJECT

public:
    explicit ZResultControlWidget(QWidget *parent = nullptr);
    ~ZResultControlWidget() override;

    /// Anything but a processor unbinds the panel and gives false, null included.
    bool setTarget(QObject *object) override;
    QString activationToolTip() override;

    /// A value in a linear unit gets the largest SI prefix that leaves at least this number; 10 at first.
    double resultScaleLevel() const;
    /// Applies from the next sweep on.
    void setResultScaleLevel(double level);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

private slots:
    void on_comboBoxUnit_activated(int index);

private:
    friend class ZResultControlWidgetPrivate;

    const std::unique_ptr<ZResultControlWidgetPrivate> d;
};
