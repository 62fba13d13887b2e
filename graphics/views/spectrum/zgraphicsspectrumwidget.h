#pragma once

#include "core/device/zvariables.h"
#include "data/markers/zspectrummarker.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/scene/zgraphicsrasterwidget.h"
#include "graphics/zgraphicsglobal.h"

#include <QList>
#include <QPen>
#include <QStringList>

#include <memory>

class QListWidget;
class QListWidgetItem;
class ZChannelInfo;
class ZGraphicsChannelWidget;
class ZGraphicsSpectrumWidgetPrivate;
class ZSpectrumMarkerList;

/// The graph of the spectrum view: the traces of a sweep processor, limit, reference and trigger traces, markers with
/// their table, a channel overlay, and an indicator line at the point being measured. A legend with check boxes
/// switches the traces on and off. Trace ids are ZTrace::Ids.
///
/// Drawing is pulled: new values show with the next QGraphicsScene::advance(). Without a processor that has a device,
/// only the raster is drawn.
///
/// A protected slot hides one signal of the base; connect to that as `&ZGraphicsWidget::freqLogScalingChanged`.
class ZGRAPHICS_EXPORT ZGraphicsSpectrumWidget : public ZGraphicsRasterWidget
{
    Q_OBJECT
    Q_PROPERTY(QPen maximumMarkerPen READ maximumMarkerPen WRITE setMaximumMarkerPen)
    Q_PROPERTY(QPen minimumMarkerPen READ minimumMarkerPen WRITE setMinimumMarkerPen)
    Q_PROPERTY(QPen manualMarkerPen READ manualMarkerPen WRITE setFrequencyMarkerPen)
    Q_PROPERTY(bool isIndicatorEnabled READ isIndicatorEnabled WRITE setEnableIndicator)
    Q_PROPERTY(bool isSmoothLines READ isSmoothLines WRITE setSmoothLines)
    Q_PROPERTY(bool isSmoothLinesFilled READ isSmoothLinesFilled WRITE setSmoothLinesFilled)
    Q_PROPERTY(bool isChannelInfoEnabled READ isChannelInfoEnabled WRITE setChannelInfoEnabled)
    Q_PROPERTY(uint processorTraceMask READ processorTraceMask WRITE setProcessorTraceMask)
    Q_PROPERTY(QStringList limitTraces READ limitTraces WRITE setLimitTraces)
    Q_PROPERTY(QStringList referenceTraceFiles READ referenceTraceFiles WRITE setReferenceTraceFiles)
    Q_PROPERTY(QString markerSetup READ markerSetup WRITE setMarkerSetup)
    Q_PROPERTY(QString triggerSetup READ triggerSetup WRITE setTriggerSetup)
    Q_PROPERTY(QVariant averageBufferSize READ keptAverageBufferSize WRITE restoreAverageBufferSize)

public:
    /// The sweeps that the average can cover, as the Spectrum panel offers them.
    static constexpr uint MinimumAverageBufferSize = 2;
    static constexpr uint MaximumAverageBufferSize = 500;

    /// A \a compact graph has no axis captions, and its level labels lie inside the plotting rectangle.
    explicit ZGraphicsSpectrumWidget(bool compact = false, QGraphicsItem *parent = nullptr);
    ~ZGraphicsSpectrumWidget() override;

    // Traces

    /// All traces in the order of the legend. The processor's traces are listed only while one is bound.
    const QList<ZSpectrumTrace *> &traces() const;
    /// The widget's own trace with this id, whether the legend offers it or not; null for any other id.
    ZSpectrumTrace *traceById(int id) const;
    /// Whether the processor trace with this id is offered and shown. The axis traces are offered only while a
    /// low-frequency analyser measures three axes.
    bool isTraceEnabled(int id) const;

    /// Appends \a trace to the legend, unless it is there, and leaves it switched on or off. The trace is borrowed;
    /// deleting it takes it out. Unbinding or replacing the processor drops all added traces. A trigger trace whose
    /// trigger the processor lacks, as after removeTrace(), puts the trigger back.
    void addTrace(ZSpectrumTrace *trace);
    /// Switches \a trace off. Unless it is an offered processor trace it also leaves the legend, and a trigger trace
    /// takes its trigger out of the processor. The trace is not deleted.
    void removeTrace(ZSpectrumTrace *trace);

    /// The number of sweeps that the processor averages. Without a processor, the number that the next one will
    /// average: the one last set, or 20.
    int traceAverageBufferSize() const;
    uint averageBufferSize() const { return uint(traceAverageBufferSize()); }

    /// The processor's triggers as ZTriggerSetup keeps them; those that wait for the next processor while none is
    /// bound.
    QString triggerSetup() const;
    /// Gives the processor the triggers of \a setup if it has none; without a processor, the next one gets them. The
    /// triggers also go over to the next processor when this one is replaced, unless that one has triggers of its own.
    void setTriggerSetup(const QString &setup);

    /// Bit n stands for isTraceEnabled(n).
    uint processorTraceMask() const;
    void setProcessorTraceMask(uint mask);
    /// One entry for each limit or trigger trace: its name, then ":1" if it is shown or ":0" if not.
    QStringList limitTraces() const;
    /// Adds the limits that ZDataManager knows and the legend lacks. An entry without a state is shown.
    void setLimitTraces(const QStringList &entries);
    /// Like limitTraces(), for the reference traces that came from a file.
    QStringList referenceTraceFiles() const;
    /// Adds the first sweep of each file that exists and that the legend lacks.
    void setReferenceTraceFiles(const QStringList &entries);
    /// What setLimitTraces(), setReferenceTraceFiles() and the triggers taken over could not bring back, a sentence
    /// each: a limit, or the limit of a trigger, that is not installed any more, and a reference whose file is gone.
    /// Taking them empties the list.
    QStringList takeRestoreNotices();

    bool isSmoothLines() const;
    bool isSmoothLinesFilled() const;
    bool isIndicatorEnabled() const;
    bool isProfileLabelVisible() const;

    // Legend

    /// Each row carries the key of its trace under Qt::UserRole.
    QListWidget *traceLegendWidget() const;
    /// In item coordinates.
    QRectF traceLegendRect() const;
    bool isTraceControlsVisible() const;

    // Markers

    /// Owned by the widget. Changes to it show with the next QGraphicsScene::advance().
    ZSpectrumMarkerList *markerList() const;
    /// Where the marker table was last drawn, in item coordinates; null until then.
    QRectF markerLegendRect() const;
    bool isMarkerListVisible() const;
    QPen markerPen(ZSpectrumMarker::Type type) const;
    QPen maximumMarkerPen() const;
    QPen minimumMarkerPen() const;
    QPen manualMarkerPen() const;
    /// The setup that the marker list last stored or loaded.
    QString markerSetup() const;
    /// Only emits markerSetupRequested().
    void setMarkerSetup(const QString &name);

    // Channels

    ZGraphicsChannelWidget *channelOverlayWidget() const;
    /// The overlay's own copy of the plan on show, or null. Good until the plan changes.
    const ZChannelInfo *channelInfo() const;
    bool isChannelInfoEnabled() const;

    void advance(int phase) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    void setMarkerPen(ZSpectrumMarker::Type type, const QPen &pen);
    /// For all types that follow a peak.
    void setMaximumMarkerPen(const QPen &pen);
    /// For all types that follow a dip.
    void setMinimumMarkerPen(const QPen &pen);
    /// For ZSpectrumMarker::Std.
    void setFrequencyMarkerPen(const QPen &pen);
    /// Shows or hides the marker table, from the next repaint on.
    void setMarkerListVisible(bool enabled = true);
    /// Emits openMarkerEditor().
    void requestMarkerEditor();

    /// Applies to this processor and to those bound later, until it is set again.
    void setAverageBufferSize(uint num);
    /// The sweeps of the average as a session keeps them.
    QVariant keptAverageBufferSize() const { return averageBufferSize(); }
    /// Applies the sweeps of the average that a session kept. A number that the Spectrum panel does not offer, as a
    /// settings file edited by hand can hold it, is not applied, and a restore notice says so: the average would
    /// cover other sweeps than the panel shows.
    void restoreAverageBufferSize(const QVariant &kept);
    /// Shows or hides the legend.
    void setTraceControlsVisible(bool enabled);
    /// Restarts the processor's trace with this id, if the legend offers it.
    void clearTrace(int trace_id);
    void clearAllTraces();
    void enableProcessorTrace(int trace_id);
    /// Keeps one trace for each trigger of the processor. Call it after editing a trigger.
    void updateTriggerTraces();

    void setEnableIndicator(bool enabled);
    /// Takes a copy of the plan \a ci, which may be null. It is shown only after useDataManager(false).
    void setChannelInfo(const ZChannelInfo *ci);
    /// Has the next advance() rebuild the live traces in full, as after a finished sweep.
    void wrapSweep();
    /// Hands the plan to the overlay and lays it out.
    void updateChannels();
    /// The label exists from the first binding that is made while the widget is in a scene.
    void setProfileLabelVisible(bool visible);

    void setSmoothLines(bool enabled);
    void setSmoothLinesFilled(bool enabled);
    void setChannelInfoEnabled(bool status);
    /// Whether the overlay shows the plan that ZDataManager has for the processor's profile, as it does at first.
    /// Takes effect with the next updateChannels().
    void useDataManager(bool enabled = true);

signals:
    void indicatorEnabled(bool enabled);
    void averageBufferSizeChanged(int size);
    void openMarkerEditor();
    void markerPenChanged(ZSpectrumMarker::Type type, const QPen &pen);
    void smoothLinesEnabled(bool enabled);
    void smoothLinesFilledEnabled(bool enabled);
    void channelInfoEnabled(bool enabled);
    /// The receiver is asked to load this setup into markerList().
    void markerSetupRequested(const QString &name);
    /// The traces that come and go, but for the offered processor traces; also those that a change of the processor
    /// drops. A trace that is deleted leaves without traceRemoved().
    void traceAdded(ZSpectrumTrace *trace);
    void traceRemoved(ZSpectrumTrace *trace);
    /// The range, the device, the profile or the length of the sweeps has changed.
    void sweepParametersChanged();
    /// Something that the scene's settings header shows has changed.
    void updateSceneHeader();

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

protected slots:
    void boundaryChanged();
    void deviceChanged();
    void sweepProfileChanged();
    void onVariableChanged(vid_t vid, float previousValue, float currentValue);
    void updateEverything();
    void updateGraphArea();
    void updateTraceLegendItem(QListWidgetItem *item);
    void onTraceActivated(bool enabled);
    void onTraceRenamed(const QString &name);
    void preparePixmaps();
    /// Makes the tool tip read out the position of the pointer; \a value is in the unit of the level axis.
    void onMouseOverFrequency(const ZFrequency &freq, double value);
    void freqLogScalingChanged(bool enabled);

private:
    friend class ZGraphicsSpectrumScene;
    friend class ZGraphicsSpectrumWidgetPrivate;
    friend class ZSpectrumBinding;

    const std::unique_ptr<ZGraphicsSpectrumWidgetPrivate> d;
};
