/*
 * Wires a scene around one spectrum widget: it keeps the level settings of both in step, adjusts
 * the levels to the enabled traces and passes header and marker calls on. A value changed in the
 * widget goes to the scene, which may correct it, and the result is written back. The header item
 * is always created, but showHeader() is called only for a scene that is not compact. The private
 * class owns both items and the connections, which are cut before the items go.
 */
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"

#include "core/util/zconnectiongroup.h"
#include "graphics/scene/mouse/zspectrummousestrategy.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "graphics/views/spectrum/zsettingsheaderitem_p.h"

#include <QAction>
#include <QGraphicsLinearLayout>

namespace {

constexpr qreal MinimumGraphWidth = 240;

/// All but the shadow, which only repeats the sweep before.
constexpr ZTrace::Id LevelledTraces[] = {
    ZTrace::Maximum, ZTrace::DynamicMaximum, ZTrace::Current, ZTrace::Average,   ZTrace::Minimum,
    ZTrace::AxisX,   ZTrace::AxisY,          ZTrace::AxisZ,   ZTrace::Companion,
};

// "channelInfoName" is no declared property, but existing sessions hold the key.
constexpr const char *WidgetSessionProperties[] = {
    "isIndicatorEnabled",   "isSmoothLines", "isSmoothLinesFilled", "channelInfoName",
    "isChannelInfoEnabled", "markerSetup",   "processorTraceMask",  "limitTraces",
    "referenceTraceFiles",  "visibleAxes",   "triggerSetup",        "averageBufferSize",
};

} // namespace

class ZGraphicsSpectrumScenePrivate
{
public:
    ZGraphicsSpectrumScenePrivate(ZGraphicsSpectrumScene *scene, bool compact)
        : q(scene)
        , widget(std::make_unique<ZGraphicsSpectrumWidget>(compact))
        , headerItem(std::make_unique<ZSettingsHeaderItem>(widget.get()))
    {
    }

    void showHeader();
    void mirrorLevels();
    template <typename Value>
    void followWidget(void (ZGraphicsWidget::*changed)(Value), Value (ZSpectrogramInterface::*get)() const,
                      void (ZSpectrogramInterface::*set)(Value));

    ZGraphicsSpectrumScene *const q;
    // Must stay declared before the header item, which receives its pointer, since members are
    // initialised in the order of their declaration.
    const std::unique_ptr<ZGraphicsSpectrumWidget> widget;
    const std::unique_ptr<ZSettingsHeaderItem> headerItem;

    // Last, so that no signal arrives while the items are destroyed.
    ZConnectionGroup connections;
    // Kept apart so that a change of strategy cuts only the links to the old one.
    ZConnectionGroup strategyConnections;
};

void ZGraphicsSpectrumScenePrivate::showHeader()
{
    using Scene = ZGraphicsSpectrumScene;
    using Widget = ZGraphicsSpectrumWidget;

    // The scene takes ownership of an added item, yet the unique_ptr deletes it first, as the
    // private object is destroyed before the base class. A QGraphicsItem removes itself from its
    // scene when it is destroyed.
    q->addItem(headerItem.get());
    connections << QObject::connect(widget.get(), &Widget::updateSceneHeader, q, &Scene::updateHeaderItems)
                << QObject::connect(q, &QGraphicsScene::sceneRectChanged, q, &Scene::updateHeaderPosition);
}

// Handles one setting, given as the widget's signal and a getter and setter that work on both
// objects, since both implement ZSpectrogramInterface. If the widget reports 12.4 and the scene
// settles on 12, the widget is set to 12 as well.
template <typename Value>
void ZGraphicsSpectrumScenePrivate::followWidget(void (ZGraphicsWidget::*changed)(Value),
                                                 Value (ZSpectrogramInterface::*get)() const,
                                                 void (ZSpectrogramInterface::*set)(Value))
{
    connections << QObject::connect(widget.get(), changed, q, [this, get, set](Value value) {
        // While the scene changes its processor, the widget still corrects values by the old one.
        if (widget->processor() != q->processor())
            return;
        (q->*set)(value);
        // The scene is silent when it corrects the value to the one that it holds.
        (widget.get()->*set)((q->*get)());
    });
}

void ZGraphicsSpectrumScenePrivate::mirrorLevels()
{
    using Levels = ZSpectrogramInterface;
    using Widget = ZGraphicsWidget;

    q->forwardSettingsTo(widget.get());
    // Automatic adjustment travels from scene to widget here and back through followWidget()
    // below. The widget's own request is passed on as a forced adjustment.
    connections << QObject::connect(q, &ZGraphicsScene::autoAdjustLevelChanged, widget.get(),
                                    &Widget::setAutoAdjustLevel)
                << QObject::connect(widget.get(), &Widget::adjustLevelTriggered, q, [this] { q->adjustLevel(true); });

    followWidget(&Widget::referenceChanged, &Levels::reference, &Levels::setReference);
    followWidget(&Widget::dynamicChanged, &Levels::dynamic, &Levels::setDynamic);
    followWidget(&Widget::noiseChanged, &Levels::noise, &Levels::setNoise);
    followWidget(&Widget::measureUnitChanged, &Levels::measureUnit, &Levels::setMeasureUnit);
    followWidget(&Widget::unitScalingChanged, &Levels::unitScaling, &Levels::setUnitScaling);
    followWidget(&Widget::autoAdjustLevelChanged, &Levels::isAutoAdjustLevel, &Levels::setAutoAdjustLevel);
    followWidget(&Widget::freqLogScalingChanged, &Levels::isFrequencyScalingLogarithmic,
                 &Levels::setFrequencyScalingLogarithmic);
}

ZGraphicsSpectrumScene::ZGraphicsSpectrumScene(QObject *parent, bool compact)
    : ZGraphicsLayoutScene(parent)
    , d(std::make_unique<ZGraphicsSpectrumScenePrivate>(this, compact))
{
    ZGraphicsSpectrumWidget *widget = d->widget.get();
    widget->setMinimumWidth(MinimumGraphWidth);
    widget->setTraceControlsVisible(!compact);
    layout()->setOrientation(Qt::Vertical);
    setup(widget);
    widget->setScrollBarEnabled(!compact);

    if (!compact)
        d->showHeader();
    d->mirrorLevels();

    // The properties belong to the widget, so they are registered under its class name and not
    // under that of the scene.
    for (const char *name : WidgetSessionProperties)
        registerSessionProperty(QLatin1String(widget->metaObject()->className()), QLatin1String(name));

    addSeparator();
    connect(addAction(tr("Reset all traces")), &QAction::triggered, widget, &ZGraphicsSpectrumWidget::clearAllTraces);

    // A virtual call in a constructor does not reach an override in a subclass, which the
    // qualified name makes plain. It has to follow the creation of d, because setMouseStrategy()
    // uses its connections and its widget.
    ZGraphicsSpectrumScene::setMouseStrategy(new ZSpectrumMouseStrategy(this, widget));
}

ZGraphicsSpectrumScene::~ZGraphicsSpectrumScene() = default;

ZGraphicsSpectrumWidget *ZGraphicsSpectrumScene::spectrumWidget() const
{
    return d->widget.get();
}

QStringList ZGraphicsSpectrumScene::takeRestoreNotices()
{
    return ZGraphicsScene::takeRestoreNotices() + d->widget->takeRestoreNotices();
}

bool ZGraphicsSpectrumScene::isSettingsOverlayVisible() const
{
    return d->headerItem->isSettingsOverlayVisible();
}

void ZGraphicsSpectrumScene::setSettingsOverlayVisible(bool enabled)
{
    d->headerItem->setSettingsOverlayVisible(enabled);
}

bool ZGraphicsSpectrumScene::isMarkerListVisible() const
{
    return d->widget->isMarkerListVisible();
}

void ZGraphicsSpectrumScene::setMarkerListVisible(bool enabled)
{
    d->widget->setMarkerListVisible(enabled);
    d->widget->update();
}

void ZGraphicsSpectrumScene::setMouseStrategy(ZMouseStrategy *strategy)
{
    // The links to the old strategy are cut before the base class replaces it. With null, no new
    // ones are made and the widget is told of no further mouse frequencies.
    d->strategyConnections.clear();
    ZGraphicsLayoutScene::setMouseStrategy(strategy);
    if (strategy) {
        d->strategyConnections << connect(strategy, &ZMouseStrategy::mouseOverFrequency, d->widget.get(),
                                          &ZGraphicsSpectrumWidget::onMouseOverFrequency);
    }
}

void ZGraphicsSpectrumScene::adjustLevel(bool force)
{
    // The traces are read from the processor, so without a ready one the levels stay as they are.
    if (!isProcessorReady())
        return;

    // One range runs through the loop and collects the levels of the enabled traces, so that a
    // single minimum and maximum serve them together. A trace that is switched off has no
    // influence, even if the processor holds data for it.
    ZLevelRange range;
    for (const ZTrace::Id id : LevelledTraces) {
        if (d->widget->isTraceEnabled(id))
            includeShownLevels(range, processor()->trace(id));
    }
    adjustLevelUsingMinMax(range.min, range.max, force);
    ZGraphicsScene::adjustLevel(force); // NOLINT(bugprone-parent-virtual-call): this replaces the layout scene's way.
}

void ZGraphicsSpectrumScene::updateHeaderItems()
{
    d->headerItem->updateHeaderItems();
}

void ZGraphicsSpectrumScene::updateHeaderHtml(int maxcol)
{
    d->headerItem->updateHeaderHtml(maxcol);
}

void ZGraphicsSpectrumScene::updateHeaderPosition()
{
    d->headerItem->updateHeaderPosition();
}

#include "moc_zgraphicsspectrumscene.cpp"
