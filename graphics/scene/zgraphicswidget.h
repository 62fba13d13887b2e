#pragma once

#include "core/processing/zsweepprocessor.h"
#include "core/processing/zsweepprocessorinterface.h"
#include "core/types/zmeasurementvalue.h"
#include "graphics/scene/zfrequencymapping.h"
#include "graphics/scene/zspectrograminterface.h"
#include "graphics/zgraphicsglobal.h"

#include <QGraphicsWidget>

#include <memory>

class ZGraphicsRubberbandItem;
class ZGraphicsWidgetPrivate;

/// The base of every graph item: its level window, its display unit and the frequency range of its processor.
///
/// Each setter emits its signal only when the value changes. The scene that shows the item keeps these settings equal
/// to its own. A processor without a device counts as none.
///
/// One signal shares its name with a protected function. Connect to it as
/// `qOverload<ZSweepProcessor *>(&ZGraphicsWidget::processorChanged)`.
class ZGRAPHICS_EXPORT ZGraphicsWidget : public QGraphicsWidget,
                                         public ZSpectrogramInterface,
                                         public ZSweepProcessorInterface
{
    Q_OBJECT
    Q_PROPERTY(bool logFrequencyScaling READ isFrequencyScalingLogarithmic WRITE setFrequencyScalingLogarithmic)

public:
    explicit ZGraphicsWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZGraphicsWidget() override;

    double reference() const override;
    double dynamic() const override;
    double noise() const override;
    bool isAutoAdjustLevel() const override;
    const emu_entry *measureUnit() const override;
    const emsi_unit *unitScaling() const override;
    bool isFrequencyScalingLogarithmic() const override;

    /// The selection rectangle for the mouse strategies: a child item, hidden at first.
    ZGraphicsRubberbandItem *rubberBand() const;

    /// \a value clamped into the level window. A value below the noise level goes to its bottom.
    double fitToScope(double value) const;
    /// The same for a point. Only its frequency and its antenna gain are carried over.
    ZMeasurementValue fitToScope(const ZMeasurementValue &value) const;

    /// The caption of the level axis, such as "dBm" or "mV/m"; empty without a unit.
    QString unitLabel() const;

    /// The processor's present range across \a width. Prefer it to the two functions below for more than a few points.
    ZFrequencyMapping frequencyMapping(double width) const;
    double getFrequencyPosition(const ZFrequency &frequency, double width) const;
    ZFrequency getFrequencyAtPosition(double position, double width) const;

public slots:
    void setReference(double reference) override;
    void setDynamic(double dynamic) override;
    /// Raises \a noise to the processor's display zero level.
    void setNoise(double noise) override;
    void setAutoAdjustLevel(bool enabled) override;
    /// Only emits adjustLevelTriggered(): the scene computes the level.
    void adjustLevel(bool force) override;
    void setMeasureUnit(const emu_entry *unit) override;
    void setUnitScaling(const emsi_unit *scaling) override;
    void setFrequencyScalingLogarithmic(bool enabled) override;
    void setProcessor(ZSweepProcessor *processor);

signals:
    void referenceChanged(double reference);
    void dynamicChanged(double dynamic);
    void noiseChanged(double noise);
    void adjustLevelTriggered();
    void autoAdjustLevelChanged(bool enabled);
    void measureUnitChanged(const emu_entry *unit);
    void unitScalingChanged(const emsi_unit *scaling);
    void freqLogScalingChanged(bool enabled);
    void processorChanged(ZSweepProcessor *processor);
    void sizeChanged(const QSizeF &oldSize, const QSizeF &newSize);

protected:
    /// Emits the signal of the same name.
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    /// Hands a new font on to the child text items.
    void changeEvent(QEvent *event) override;
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

protected slots:
    /// Titles the ZGraphicsScene that shows the item with the processor's profile, range and device. The subclasses
    /// decide when.
    void updateSceneTitle();

private:
    const std::unique_ptr<ZGraphicsWidgetPrivate> d;
};
