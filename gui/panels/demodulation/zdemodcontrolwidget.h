#pragma once

#include "core/processing/zsweepprocessorinterface.h"
#include "gui/widgets/zcontrollerwidget.h"

#include <memory>

class ZDemodControlWidgetPrivate;

/// The panel of the audio demodulator of the analyser behind a ZSweepProcessor: mode, centre frequency, bandwidth,
/// volume and reference level. Every change goes through the undo stack.
///
/// The sound comes from the analyser's own speaker, so the panel is enabled only for one that is connected by USB.
class ZGUI_EXPORT ZDemodControlWidget : public ZControllerWidget, private ZSweepProcessorInterface
{
    Q_OBJECT

public:
    explicit ZDemodControlWidget(QWidget *parent = nullptr);
    ~ZDemodControlWidget() override;

    bool canControl(QObject *object) const override;
    bool setTarget(QObject *object) override;
    QObject *target() const override;

protected:
    void changeEvent(QEvent *event) override;
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;

private:
    friend class ZDemodControlWidgetPrivate;

    const std::unique_ptr<ZDemodControlWidgetPrivate> d;
};
