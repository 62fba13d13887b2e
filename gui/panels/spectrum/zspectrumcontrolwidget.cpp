/*
 * Ties the controls of the panel to one spectrum scene, its graph and the processor feeding it,
 * and undoes the tie when either goes. Control enters through setTarget(), which stores the scene,
 * links the display options and overlays, then calls processorChanged() for everything that
 * depends on the processor or its device. The scene calls that same slot when its processor
 * changes later. The two holders in the private class are the shared state: each must hold its
 * object before connections are handed to it, and graph() is usable only while a scene is bound.
 * User edits travel back as undo commands, or for the overlays through plain setters.
 */
#include "gui/panels/spectrum/zspectrumcontrolwidget_p.h"

#include "core/device/zmarviloxdevice.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/scene/mouse/zmarkermousestrategy.h"
#include "graphics/scene/mouse/zspectrummousestrategy.h"
#include "graphics/scene/mouse/zzoommousestrategy.h"
#include "graphics/views/spectrum/zspectrumcommands.h"
#include "gui/panels/trigger/ztriggereditordialog.h"
#include "gui/panels/zdevicecontrols.h"
#include "gui/panels/zviewcontrols.h"

namespace {

using Graph = ZGraphicsSpectrumWidget;
using Scene = ZGraphicsSpectrumScene;

bool isWorkshop()
{
    return (qEnvironmentVariableIsSet("ZORVANE DEVELOPER") || qEnvironmentVariableIsSet("ZORVANE_WERKSTATT"))
        && !qEnvironmentVariableIsSet("ZORVANE WERKSTATT");
}

} // namespace

// Both callbacks capture the panel while it is still being built. setTarget() works through the
// panel's own d, which is set only once this constructor has returned, so neither may run before
// then.
ZSpectrumControlWidgetPrivate::ZSpectrumControlWidgetPrivate(ZSpectrumControlWidget *panel)
    : q(panel)
    , scene(panel, [panel] { panel->setTarget(nullptr); })
    , processor(panel, [panel] { panel->syncTriggerCombobox(); })
    , triggerEditor(new ZTriggerEditorDialog(panel))
{
}

void ZSpectrumControlWidgetPrivate::bindDrawing()
{
    using namespace ZSpectrumCommand;
    Graph *widget = graph();

    // Each link names the undo command for an edit, the getter for the present state, the signal
    // that reports a change, and the control.
    scene.linkUndoably<SetEnableTraceIndicator>(widget, &Graph::isIndicatorEnabled, &Graph::indicatorEnabled,
                                                ui.traceIndicator);
    scene.linkUndoably<SetEnableSmoothLines>(widget, &Graph::isSmoothLines, &Graph::smoothLinesEnabled,
                                             ui.checkBoxSmoothLines);
    scene.linkUndoably<SetEnableSmoothLinesFilled>(widget, &Graph::isSmoothLinesFilled,
                                                   &Graph::smoothLinesFilledEnabled, ui.checkBoxSmoothLinesFilled);
    scene.linkUndoably<SetTraceAverageBufferSize>(widget, &Graph::traceAverageBufferSize,
                                                  &Graph::averageBufferSizeChanged, ui.spinAverageSweeps);

    // This covers only the way from graph to control. The other way is
    // on_groupBoxChannels_toggled(), and for the two axis boxes below their own toggled slots.
    scene.mirror(widget, &Graph::isChannelInfoEnabled, &Graph::channelInfoEnabled, ui.groupBoxChannels);

    ZPanel::bindFrequencyScaling(scene, ui.radioButtonFreqLinear, ui.radioButtonFreqLog10);
    ZPanel::mirrorAxesVisible<ZFrequencyRasterAxis>(scene, widget, ui.checkBoxFreqAxis);
    ZPanel::mirrorAxesVisible<ZMeasurementRasterAxis>(scene, widget, ui.checkBoxValueAxis);
}

void ZSpectrumControlWidgetPrivate::bindOverlays()
{
    // Generic in the object because two of these settings live on the scene and two on the graph.
    // The box takes the present state before edits are linked, so that filling it does not count
    // as one. No change signal is passed here, unlike in bindDrawing().
    const auto bind = [this](QCheckBox *box, auto *object, auto getter, auto setter) {
        ZPanel::setSilently(box, (object->*getter)());
        scene.applyOnEdit(object, setter, box);
    };
    bind(ui.checkBoxSettings, scene.get(), &Scene::isSettingsOverlayVisible, &Scene::setSettingsOverlayVisible);
    bind(ui.checkBoxMarkerLegend, scene.get(), &Scene::isMarkerListVisible, &Scene::setMarkerListVisible);
    bind(ui.checkBoxTraceLegend, graph(), &Graph::isTraceControlsVisible, &Graph::setTraceControlsVisible);
    bind(ui.checkBoxProfileLabel, graph(), &Graph::isProfileLabelVisible, &Graph::setProfileLabelVisible);
}

template <typename Strategy>
void ZSpectrumControlWidgetPrivate::installMouseStrategy(bool withContextMenu)
{
    // A matching strategy stays in place, and the context menu setting with it. The scene is
    // dereferenced at once, so callers check it first.
    if (qobject_cast<Strategy *>(scene->mouseStrategy()))
        return;
    scene->setMouseStrategy(new Strategy(scene.get(), graph()));
    scene->setContextMenuEnabled(withContextMenu);
}

ZSpectrumControlWidget::ZSpectrumControlWidget(QWidget *parent)
    : ZControllerWidget(parent, Qt::red)
    , d(std::make_unique<ZSpectrumControlWidgetPrivate>(this))
{
    // Has to come first, as it creates the controls used below. It also connects the slots named
    // on_<object>_<signal>, which is why they have no connect() here.
    d->ui.setupUi(this);
    // A spin box clamps its value to its range, so the range must stand before a graph's buffer
    // size is shown in it.
    d->ui.spinAverageSweeps->setRange(int(ZGraphicsSpectrumWidget::MinimumAverageBufferSize),
                                      int(ZGraphicsSpectrumWidget::MaximumAverageBufferSize));
    // clicked() comes from the user and not from setChecked(), so code that checks a mode must
    // call changeMouseStrategy() itself.
    for (QRadioButton *mode : {d->ui.radioMouseDeviceZoom, d->ui.radioMouseSceneZoom, d->ui.radioMouseMarkers})
        connect(mode, &QAbstractButton::clicked, this, &ZSpectrumControlWidget::changeMouseStrategy);
    d->ui.buttonCalMarkers->setVisible(isWorkshop());
    connect(d->ui.comboTrigger, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { d->showWhyTheTriggerNeverFires(); });
    setDisabled(true);
}

// Defined here because the unique_ptr can delete the private class only where that is a complete
// type.
ZSpectrumControlWidget::~ZSpectrumControlWidget() = default;

bool ZSpectrumControlWidget::canControl(QObject *object) const
{
    // False for null, although setTarget() accepts null in order to unbind.
    return qobject_cast<Scene *>(object);
}

bool ZSpectrumControlWidget::setTarget(QObject *object)
{
    auto *scene = qobject_cast<Scene *>(object);
    // An object of another type is refused and the present binding stays. Null passes on and
    // unbinds.
    if (object && !scene)
        return false;
    if (d->scene.holds(scene))
        return true;

    // Must precede the bind calls and processorChanged(), which all reach the graph or the scene
    // through this holder.
    d->scene.reset(scene);
    if (scene) {
        using Panel = ZSpectrumControlWidget;
        d->bindDrawing();
        d->bindOverlays();
        d->scene << connect(scene, qOverload<ZSweepProcessor *>(&ZGraphicsScene::processorChanged), this,
                            &Panel::processorChanged)
                 << connect(d->graph(), &Graph::markerSetupRequested, this, &Panel::loadMarkerSetup)
                 << connect(scene, &ZGraphicsScene::sessionAboutToBeSaved, this, &Panel::storeSessionMarkers)
                 << connect(d->graph(), &Graph::openMarkerEditor, this, &Panel::on_buttonEditMarker_clicked);
    }
    // The signal tells only of later changes, so the present processor is taken over by hand. When
    // unbinding, null clears what depended on the old one.
    processorChanged(scene ? scene->processor() : nullptr);
    d->ui.levelControl->setSpectrogram(scene, true);
    setEnabled(scene);
    return true;
}

QObject *ZSpectrumControlWidget::target() const
{
    return d->scene.get();
}

QString ZSpectrumControlWidget::activationToolTip()
{
    return tr("Create a Spectrum View to enable this control");
}

void ZSpectrumControlWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->ui.retranslateUi(this);
}

void ZSpectrumControlWidget::processorChanged(ZSweepProcessor *processor)
{
    d->processor.reset(processor);
    if (processor) {
        d->processor << connect(processor, &ZSweepProcessor::triggerChanged, this,
                                &ZSpectrumControlWidget::syncTriggerCombobox)
                     << connect(processor, &ZSweepProcessor::displayUnitChanged, this,
                                [this] {
                                    // As when the sensor of an analyser of the low frequencies changes.
                                    if (const ZMarviloxDevice *device = d->device())
                                        d->triggerEditor->setMeasuredUnit(device->measureUnit());
                                    // Outside the device test, so the triggers are synced after a
                                    // change of unit even without a device.
                                    syncTriggerCombobox();
                                })
                     << connect(processor, &ZSweepProcessor::traceAverageBufferStatus, this,
                                [this] { d->showWhatTheAverageTakes(); });
    }
    // Also needed for a null processor, as it then hides the note.
    d->showWhatTheAverageTakes();
    // The mouse changes the range of an analyser only if the account may.
    const QString locked = ZPanel::settingsLockedReason(d->device());
    d->ui.radioMouseDeviceZoom->setEnabled(locked.isEmpty());
    d->ui.radioMouseDeviceZoom->setToolTip(locked);
    if (const ZMarviloxDevice *device = d->device()) {
        // A replay or a locked account starts with zooming in the scene, any other device with
        // tuning. This also replaces a marker mode chosen earlier. Without a device the mode stays
        // as it was.
        const bool isReplay = device->isDeviceType(MarviloxDeviceType::Replay);
        (isReplay || !locked.isEmpty() ? d->ui.radioMouseSceneZoom : d->ui.radioMouseDeviceZoom)->setChecked(true);
        changeMouseStrategy();
        d->triggerEditor->adaptTo(*device);
    }

    syncTriggerCombobox();
    d->ui.traceControl->setSpectogram(d->graph());
    if (const Graph *graph = d->graph()) {
        ZPanel::setSilently(d->ui.spinAverageSweeps, graph->traceAverageBufferSize());
        ZPanel::setSilently(d->ui.checkBoxProfileLabel, graph->isProfileLabelVisible());
    }
}

// Long sweeps fill the buffer sooner: at 100 000 points it holds 7, and an average of 20 would pass for one of 20.
void ZSpectrumControlWidgetPrivate::showWhatTheAverageTakes()
{
    const unsigned taken = processor ? processor->traceAverageBufferCurrentSize() : 0;
    const unsigned finished = processor ? processor->traceAverageSweepsSinceRestart() : 0;
    // With a buffer size of 20, 7 sweeps taken and 12 finished, the note reads "the newest 7 of
    // the 12"; at 20 finished it is "the newest 7, not 20". With 5 taken and 5 finished nothing is
    // missing and it stays hidden. Without a processor both counts are 0, so the comparison fails
    // before the pointer is used.
    const bool isShort = taken < finished && !processor->sweeps().isEmpty();
    if (isShort) {
        const unsigned size = processor->traceAverageBufferMaximumSize();
        const int points = processor->sweeps().last().size();
        //: %1 is a number of points, %2 and %3 numbers of sweeps, %2 the smaller.
        ui.labelAverageShort->setText(
            (finished < size ? ZSpectrumControlWidget::tr("At %1 points the buffer holds no more than %2 sweeps: the "
                                                          "Average takes the newest %2 of the %3 since it began, and "
                                                          "the Dyn. Max Hold no more of them.")
                             : ZSpectrumControlWidget::tr("At %1 points the buffer holds no more than %2 sweeps: the "
                                                          "Average takes the newest %2, not %3, and the Dyn. Max Hold "
                                                          "no more of them."))
                .arg(points)
                .arg(taken)
                .arg(finished));
    }
    ui.labelAverageShort->setVisible(isShort);
}

void ZSpectrumControlWidget::changeMouseStrategy()
{
    if (!d->scene)
        return;
    if (d->ui.radioMouseDeviceZoom->isChecked())
        d->installMouseStrategy<ZSpectrumMouseStrategy>(true);
    else if (d->ui.radioMouseSceneZoom->isChecked())
        d->installMouseStrategy<ZZoomMouseStrategy>(true);
    else
        d->installMouseStrategy<ZMarkerMouseStrategy>(false);
}

void ZSpectrumControlWidget::on_groupBoxChannels_toggled(bool checked)
{
    // A toggle that merely repeats the graph's state, as when the box follows the graph, adds no
    // undo step.
    if (d->scene && checked != d->graph()->isChannelInfoEnabled())
        ZPanel::push<ZSpectrumCommand::SetChannelInfoEnabled>(d->graph(), checked);
}

void ZSpectrumControlWidget::on_checkBoxFreqAxis_toggled(bool checked)
{
    ZPanel::setAxesVisible<ZFrequencyRasterAxis>(d->graph(), checked);
}

void ZSpectrumControlWidget::on_checkBoxValueAxis_toggled(bool checked)
{
    ZPanel::setAxesVisible<ZMeasurementRasterAxis>(d->graph(), checked);
}

#include "moc_zspectrumcontrolwidget.cpp"
