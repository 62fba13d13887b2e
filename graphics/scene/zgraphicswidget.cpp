/*
 * Keeps the level settings of a graph item in a private struct and announces each change by a
 * signal. A setter stores the new value before it emits, so a slot reads the new state, and a slot
 * that sets the same value back ends there. Frequency positions and the title are worked out from
 * the processor on each call, so they have to be asked for again when its range changes.
 */
#include "graphics/scene/zgraphicswidget.h"

#include "core/processing/profiles/zprofile.h"
#include "core/types/zsettings.h"
#include "graphics/scene/mouse/zgraphicsrubberbanditem.h"
#include "graphics/scene/zgraphicsscene.h"
#include "graphics/scene/zlevelsettings_p.h"

#include <QGraphicsSceneResizeEvent>
#include <QGraphicsTextItem>

#include <algorithm>
#include <utility>

class ZGraphicsWidgetPrivate
{
public:
    ZLevelSettings levels;
    ZGraphicsRubberbandItem *rubberBand = nullptr;
};

ZGraphicsWidget::ZGraphicsWidget(QGraphicsItem *parent, Qt::WindowFlags flags)
    : QGraphicsWidget(parent, flags)
    , d(std::make_unique<ZGraphicsWidgetPrivate>())
{
    // The item tree owns the rectangle and deletes it with this item; the pointer in d only
    // borrows it.
    d->rubberBand = new ZGraphicsRubberbandItem(this);
    d->rubberBand->hide();
    setAcceptDrops(true);
}

// Defined here because the unique_ptr needs the complete private class to delete it, and the
// header only declares that.
ZGraphicsWidget::~ZGraphicsWidget() = default;

double ZGraphicsWidget::reference() const
{
    return d->levels.reference;
}

double ZGraphicsWidget::dynamic() const
{
    return d->levels.dynamic;
}

double ZGraphicsWidget::noise() const
{
    return d->levels.noise;
}

bool ZGraphicsWidget::isAutoAdjustLevel() const
{
    return d->levels.autoAdjustLevel;
}

const emu_entry *ZGraphicsWidget::measureUnit() const
{
    return d->levels.measureUnit;
}

const emsi_unit *ZGraphicsWidget::unitScaling() const
{
    return d->levels.unitScaling;
}

bool ZGraphicsWidget::isFrequencyScalingLogarithmic() const
{
    return d->levels.freqLogScaling;
}

ZGraphicsRubberbandItem *ZGraphicsWidget::rubberBand() const
{
    return d->rubberBand;
}

void ZGraphicsWidget::setReference(double reference)
{
    if (std::exchange(d->levels.reference, reference) != reference)
        emit referenceChanged(reference);
}

void ZGraphicsWidget::setDynamic(double dynamic)
{
    if (std::exchange(d->levels.dynamic, dynamic) != dynamic)
        emit dynamicChanged(dynamic);
}

void ZGraphicsWidget::setNoise(double noise)
{
    // The floor is read only at the time of the call, and the comparison below uses the raised
    // value. With a zero level of -120, a request for -150 stores and announces -120; the same
    // request again emits nothing.
    if (isProcessorReady())
        noise = std::max(noise, processor()->displayZeroLevel());
    if (std::exchange(d->levels.noise, noise) != noise)
        emit noiseChanged(noise);
}

void ZGraphicsWidget::setAutoAdjustLevel(bool enabled)
{
    if (std::exchange(d->levels.autoAdjustLevel, enabled) != enabled)
        emit autoAdjustLevelChanged(enabled);
}

void ZGraphicsWidget::adjustLevel(bool /*force*/)
{
    emit adjustLevelTriggered();
}

void ZGraphicsWidget::setMeasureUnit(const emu_entry *unit)
{
    if (std::exchange(d->levels.measureUnit, unit) != unit)
        emit measureUnitChanged(unit);
}

void ZGraphicsWidget::setUnitScaling(const emsi_unit *scaling)
{
    if (std::exchange(d->levels.unitScaling, scaling) != scaling)
        emit unitScalingChanged(scaling);
}

void ZGraphicsWidget::setFrequencyScalingLogarithmic(bool enabled)
{
    if (std::exchange(d->levels.freqLogScaling, enabled) != enabled)
        emit freqLogScalingChanged(enabled);
}

void ZGraphicsWidget::setProcessor(ZSweepProcessor *processor)
{
    // Without the qualifier this slot would call itself.
    ZSweepProcessorInterface::setProcessor(processor);
}

void ZGraphicsWidget::processorChanged(ZSweepProcessor * /*previous*/, ZSweepProcessor *current)
{
    // One argument selects the signal; this function takes two.
    emit processorChanged(current);
}

double ZGraphicsWidget::fitToScope(double value) const
{
    // With a reference of -100, a dynamic of 80 and a noise level of -90, -95 becomes -100
    // although it lies in the window, -50 stays and -10 becomes -20.
    const double bottom = reference();
    if (value < noise() || value < bottom)
        return bottom;
    return std::min(value, bottom + dynamic());
}

ZMeasurementValue ZGraphicsWidget::fitToScope(const ZMeasurementValue &value) const
{
    ZMeasurementValue fitted;
    fitted.frequency = value.frequency;
    fitted.antennaGain = value.antennaGain;
    fitted.value = fitToScope(value.value);
    return fitted;
}

QString ZGraphicsWidget::unitLabel() const
{
    return emsi_apply_scale(0.0, measureUnit(), unitScaling()).unitText;
}

ZFrequencyMapping ZGraphicsWidget::frequencyMapping(double width) const
{
    return ZFrequencyMapping::fromProcessor(processor(), width, d->levels.freqLogScaling);
}

double ZGraphicsWidget::getFrequencyPosition(const ZFrequency &frequency, double width) const
{
    return frequencyMapping(width).position(frequency);
}

ZFrequency ZGraphicsWidget::getFrequencyAtPosition(double position, double width) const
{
    return frequencyMapping(width).frequencyAt(position);
}

void ZGraphicsWidget::updateSceneTitle()
{
    auto *owner = qobject_cast<ZGraphicsScene *>(scene());
    if (!owner || !processor())
        return;

    // A width of 0 will do, as only the ends of the range are read and no positions.
    const ZFrequencyMapping range = frequencyMapping(0.0);
    // Without a usable stop frequency the title is cleared, so that no former range stays on show.
    if (range.stop() <= ZFrequency()) {
        owner->setSceneTitle(QString());
        return;
    }

    const ZProfile *profile = processor()->profile();
    // The four texts go in by one arg() call: chained calls would also replace a %1 that occurs in
    // a label.
    owner->setSceneTitle(tr("%1 (%2 - %3) %4")
                             .arg(profile ? profile->label(ZSettings::language()) : QString(),
                                  range.start().formatString(), range.stop().formatString(),
                                  tr("- %1").arg(processor()->device()->label())));
}

void ZGraphicsWidget::changeEvent(QEvent *event)
{
    QGraphicsWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;

    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        // Only direct children are reached. Items that are no graphics objects give null, which
        // qobject_cast passes on.
        if (auto *text = qobject_cast<QGraphicsTextItem *>(child->toGraphicsObject()))
            text->setFont(font());
    }
}

void ZGraphicsWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    emit sizeChanged(event->oldSize(), event->newSize());
}

#include "moc_zgraphicswidget.cpp"
