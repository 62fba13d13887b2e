/*
 * Puts markers on the spectrum graph: through a modal dialog, from a stored setup, or from buttons
 * that replace the present markers with peaks, minima, oscillator points or the edges of an
 * occupied band. The handlers work on the marker list of graph(), and the button handlers return
 * without a change when the scene or device they need is missing. Dialogs run an event loop in
 * which the graph or the scene can go away, so the code after them checks again before touching
 * either. The markers are stored under UnnamedSetup for the session, while a new center frequency
 * goes to the device as a command that also carries the old value.
 */
#include "gui/panels/spectrum/zspectrumcontrolwidget_p.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/scene/undo/zdevicecommands.h"
#include "gui/editors/markers/zmarkerdialog.h"
#include "gui/editors/markers/zmarkersetups.h"
#include "gui/panels/spectrum/zoccupiedbandwidth.h"
#include "gui/panels/zdevicecontrols.h"
#include "gui/panels/ztracelevels.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

/// The local-oscillator points of the fourth generation, in MHz.
constexpr int OscillatorPoints[] = {976,  1201, 1251, 1751, 2001, 2421, 2501, 2601, 3001, 3601,
                                    4051, 5551, 5651, 5801, 6351, 7151, 7501, 8001, 9101, 9401};

// The number of markers that the "5 Max" button asks replaceMarkers() for.
constexpr int ManyPeaks = 5;

// These bound the input dialog. With one decimal, 99.9 is the last step below 100, so the whole
// sweep cannot be asked for.
constexpr double MinimumObwPercentage = 1.0;
constexpr double MaximumObwPercentage = 99.9;
constexpr int ObwDecimals = 1;

/// Shared by all panels.
double lastObwPercentage = 99.0;

// Takes the enabled trace with the lowest id and falls back to Current, so callers get a usable id
// even when no trace is shown.
int firstActiveTrace(const ZGraphicsSpectrumWidget &graph)
{
    for (int id = 0; id < ZTrace::Count; ++id) {
        if (graph.isTraceEnabled(id))
            return id;
    }
    return ZTrace::Current;
}

// Goes by preference and not by id: with Average and LastSweep both shown, Average is taken.
// Current is the answer when none of the listed traces is enabled.
int traceForObw(const ZGraphicsSpectrumWidget &graph)
{
    using namespace ZTrace;
    for (const Id id : {Average, Current, Maximum, DynamicMaximum, Minimum, LastSweep}) {
        if (graph.isTraceEnabled(id))
            return id;
    }
    return Current;
}

/// The peak that a Max marker would find; 0 Hz without one.
ZFrequency strongestPeak(const ZSweep &sweep)
{
    // first() and last() below need at least one point.
    if (sweep.isEmpty())
        return {};
    // A list of its own does the search, so the markers of the graph are not touched. The sweep is
    // filed under Current whichever trace it came from; the id just has to be the same in both
    // calls.
    ZSpectrumMarkerList search;
    search.updateMarkerValues(sweep, ZTrace::Current, sweep.first().frequency, sweep.last().frequency,
                              sweep.first().unit, {});
    return search.findPeakFrequency(ZTrace::Current, {}, Qt::LayoutDirectionAuto, true);
}

} // namespace

// Does nothing without a scene. The dialog lives on the stack and edits the graph's own list, so
// what \a use changes is changed in the graph at once, and no reference to the dialog may outlive
// the call.
void ZSpectrumControlWidgetPrivate::withMarkerDialog(const std::function<void(ZMarkerDialog &)> &use)
{
    if (!scene)
        return;

    ZMarkerDialog dialog;
    dialog.setDefaultTrace(firstActiveTrace(*graph()));
    if (device())
        dialog.setFrequencyScaling(device()->frequencyUnit());
    dialog.setMarkerList(graph()->markerList());
    // The list goes away with the graph. The dialog has to let go of it first, and the rejection
    // then ends an exec() that may still be running inside \a use.
    QObject::connect(graph(), &QObject::destroyed, &dialog, [&dialog] {
        dialog.setMarkerList(nullptr);
        dialog.reject();
    });
    use(dialog);
}

void ZSpectrumControlWidget::on_buttonEditMarker_clicked()
{
    d->withMarkerDialog([this](ZMarkerDialog &dialog) {
        // The graph can be destroyed while exec() runs. The QPointer turns null then, and the
        // storing below is left out.
        const QPointer graph(d->graph());
        if (d->processor)
            connect(&dialog, &ZMarkerDialog::traceSelected, graph, &ZGraphicsSpectrumWidget::enableProcessorTrace);
        d->scene << connect(&dialog, &ZMarkerDialog::changeCenterFrequency, this,
                            &ZSpectrumControlWidget::setCenterFrequency);

        dialog.exec();
        if (graph)
            ZMarkerSetups::store(*graph->markerList(), QLatin1String(ZSpectrumMarkerList::UnnamedSetup));
    });
}

void ZSpectrumControlWidget::on_buttonSaveMarker_clicked()
{
    d->withMarkerDialog(&ZMarkerDialog::on_buttonSave_clicked);
}

void ZSpectrumControlWidget::on_buttonLoadMarker_clicked()
{
    d->withMarkerDialog(&ZMarkerDialog::on_buttonLoad_clicked);
}

// Loads the setup twice: first into a throwaway list to learn whether it can be read, then into
// the graph's list. A failure with an empty refusal text ends without a message.
void ZSpectrumControlWidget::loadMarkerSetup(const QString &name)
{
    QString refusal;
    QString slips;
    // The present markers stay unless there is such a setup.
    if (ZSpectrumMarkerList trial; !ZMarkerSetups::load(trial, name, &refusal, &slips)) {
        if (!refusal.isEmpty())
            QMessageBox::warning(nullptr, tr("Could not load marker setup"), refusal);
        return;
    }

    ZSpectrumMarkerList &markers = *d->graph()->markerList();
    if (!markers.isEmpty())
        markers.clear();
    // The messages were collected by the trial, so this pass does without them and the user is
    // told once.
    ZMarkerSetups::load(markers, name);
    if (!slips.isEmpty())
        QMessageBox::warning(nullptr, tr("Marker setup read other than written"), slips);
}

/// However they were made (buttons, mouse, editor), the markers are what the session brings back.
void ZSpectrumControlWidget::storeSessionMarkers()
{
    if (d->scene)
        ZMarkerSetups::store(*d->graph()->markerList(), QLatin1String(ZSpectrumMarkerList::UnnamedSetup));
}

void ZSpectrumControlWidget::setCenterFrequency(const ZFrequency &newCenter)
{
    ZMarviloxDevice *device = d->device();
    if (!device)
        return;
    // While the settings are locked, the reason goes to the status bar and no command is pushed.
    if (const QString locked = ZPanel::settingsLockedReason(device); !locked.isEmpty()) {
        ZPanel::tellInStatusBar(this, locked);
        return;
    }
    const float center = device->hzToDevice(ZFrequency(newCenter.intValue(), ZFrequency::Hz));
    // The cached value is the frequency before the change; the command needs it to be undone.
    ZPanel::push<ZMarviloxCommand::SetCenterFrequency>(device, center, device->cache()->value(SV::CenterFrequency));
}

void ZSpectrumControlWidget::on_groupBoxMarker_toggled(bool checked)
{
    if (!d->scene)
        return;
    const QList<ZSpectrumMarker *> markers = d->graph()->markerList()->all();
    for (ZSpectrumMarker *marker : markers)
        marker->setEnabled(checked);
}

// Replaces the markers with one for each oscillator point inside the range in the cache. Works for
// HFV4 devices alone; others keep their markers.
void ZSpectrumControlWidget::on_buttonCalMarkers_clicked()
{
    const ZMarviloxDevice *device = d->device();
    if (!device || !device->isDeviceType(MarviloxDeviceType::HFV4))
        return;

    const ZFrequency start = device->cache()->frequency(SV::StartFrequency);
    const ZFrequency stop = device->cache()->frequency(SV::StopFrequency);
    ZSpectrumMarkerList *markers = d->graph()->markerList();
    markers->clear();
    for (const int megahertz : OscillatorPoints) {
        const ZFrequency frequency(megahertz, ZFrequency::MHz);
        // Both ends of the range count as inside. From 1000 to 2000 MHz the points 1201, 1251 and
        // 1751 get a marker, while 976 and 2001 do not. A range without any point leaves the list
        // empty.
        if (frequency < start || frequency > stop)
            continue;
        ZSpectrumMarker *marker = markers->addMarker(ZSpectrumMarker::Cal, ZTrace::Current, frequency);
        marker->setDisplayOptions(ZSpectrumMarker::ShowLine | ZSpectrumMarker::LabelWithFrequency);
    }
}

// Puts \a count markers of one type on the first active trace. They are added without a frequency,
// unlike the Cal and Std markers of the other buttons. The markers that were there are dropped.
void ZSpectrumControlWidgetPrivate::replaceMarkers(ZSpectrumMarker::Type type, int count)
{
    if (!scene)
        return;
    const int trace = firstActiveTrace(*graph());
    ZSpectrumMarkerList *markers = graph()->markerList();
    markers->clear();
    for (int i = 0; i < count; ++i)
        markers->addMarker(type, trace);
}

/// "Max"
void ZSpectrumControlWidget::on_buttonMarkerSetup1_clicked()
{
    d->replaceMarkers(ZSpectrumMarker::Max, 1);
}

/// "Min"
void ZSpectrumControlWidget::on_buttonMarkerSetup2_clicked()
{
    d->replaceMarkers(ZSpectrumMarker::Min, 1);
}

/// "5 Max"
void ZSpectrumControlWidget::on_buttonMarkerSetup3_clicked()
{
    d->replaceMarkers(ZSpectrumMarker::Max, ManyPeaks);
}

/// "Center Max"
void ZSpectrumControlWidget::on_buttonMarkerSetup4_clicked()
{
    if (!d->device())
        return;
    // device() is null without a processor, so the check above covers this access too.
    const ZFrequency peak = strongestPeak(d->processor->trace(firstActiveTrace(*d->graph())));
    // A null peak means that the trace was empty or had no peak; the center then stays where it
    // is.
    if (!peak.isNull())
        setCenterFrequency(peak);
}

/// "OBW"
void ZSpectrumControlWidget::on_buttonMarkerSetup5_clicked()
{
    if (!d->device())
        return;

    // Taken before the dialog opens, to tell afterwards whether the panel still shows the same
    // scene. The trace id is settled here as well, so switching traces in the meantime does not
    // change which one is measured.
    const auto isSameScene = d->scene.guard();
    const int trace = traceForObw(*d->graph());
    // Its band would be none, and the markers of the view would give way to two at 0 Hz.
    if (ZPanel::refuseWithoutLevel(d->processor->trace(trace), ZSpectrumProcessorTrace::traceName(trace),
                                   tr("no occupied bandwidth can be marked on it.")))
        return;
    bool accepted = false;
    const double percentage = QInputDialog::getDouble(
        nullptr, tr("Enter OBW parameter"), tr("Enter Percentage to be used for OBW calculation"), lastObwPercentage,
        MinimumObwPercentage, MaximumObwPercentage, ObwDecimals, &accepted);
    if (!accepted)
        return;
    // Kept as soon as it is accepted, even if the scene has changed by then, and offered again
    // next time.
    lastObwPercentage = percentage;
    if (!isSameScene() || !d->device())
        return;

    // Reads the trace anew, so the band belongs to the levels present after the dialog and not to
    // those from before it.
    const auto band = ZOccupiedBandwidth::of(d->processor->trace(trace), percentage);
    ZSpectrumMarkerList *markers = d->graph()->markerList();
    markers->clear();
    markers->addMarker(ZSpectrumMarker::Std, trace, band.lowerEdge);
    markers->addMarker(ZSpectrumMarker::Std, trace, band.upperEdge);
}
