#pragma once

#include "core/util/zconnectiongroup.h"
#include "data/channels/zchannelinfo.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "graphics/views/spectrum/zmarkerpainter_p.h"
#include "graphics/views/spectrum/zspectrumappearance_p.h"
#include "graphics/views/spectrum/zspectrumlegend_p.h"

#include <QGraphicsLineItem>
#include <QGraphicsTextItem>
#include <QPointer>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

class ZSpectrumTriggerTrace;

/// The size of the profile label where the graph is wide enough for it.
constexpr int ProfileLabelPointSize = 64;

class ZGraphicsSpectrumWidgetPrivate
{
public:
    explicit ZGraphicsSpectrumWidgetPrivate(ZGraphicsSpectrumWidget *widget);

    // Construction
    ZSpectrumProcessorTrace *createProcessorTrace(int id, const QPen &pen);
    void createAxes(bool compact);
    void connectOwnSignals();

    // The trace set
    /// Null unless the trace with this id is among processorTraces.
    ZSpectrumProcessorTrace *offeredTrace(int id) const;
    bool isOffered(const ZSpectrumTrace *trace) const;
    bool isOwn(const ZSpectrumTrace *trace) const;
    template <typename Trace>
    QList<Trace *> tracesOfType() const;
    /// These three change traces and the legend without a signal or a repaint.
    void enlist(ZSpectrumTrace *trace);
    void delist(ZSpectrumTrace *trace);
    void delistAll();
    void showTrigger(const ZTrigger &trigger);

    // The processor
    void connectProcessor();
    void connectDevice();
    void rebuildLegend(bool keepAddedTraces);
    bool measuresThreeAxes() const;
    void updateAxisTraces();
    void createProfileLabel();

    // Texts over the graph
    /// The texts over the graph that are not the markers', but for \a left, in the coordinates of its top left corner.
    ZTextPlaces overlayPlaces(const QGraphicsItem *left = nullptr) const;
    void fitProfileLabel();
    void placeProfileLabel();

    // Channels
    const ZChannelInfo *profilePlan() const;
    void refreshChannels();

    // Frames
    void updateTriggerStates();
    void updateLines();
    void moveIndicator();
    void updateMarkerValues();
    ZFrequency span() const;
    QRectF changedArea() const;
    /// The labels of the traces take their places in \a places.
    void paintTraces(QPainter *painter, ZTextPlaces &places);

    ZGraphicsSpectrumWidget *const q;

    bool rebuildAll = false;   ///< The next frame rebuilds every shown trace and repaints the whole item.
    bool sweepWrapped = false; ///< A sweep has finished since the last frame.
    int lastHead = 0;
    int head = 0;
    int lastTraceLength = 0;
    ZSpectrumAppearance appearance; ///< As of the last frame.

    bool smoothLines = false;
    bool smoothLinesFilled = false;
    bool markerListVisible = true;
    bool channelInfoEnabled = true;
    bool useDataManager = true;

    std::vector<std::unique_ptr<ZSpectrumProcessorTrace>> ownTraces;
    QList<ZSpectrumProcessorTrace *> processorTraces; ///< The own traces that the legend offers.
    QList<ZSpectrumProcessorTrace *> nfTraces;        ///< The own traces of the three axes.
    QList<ZSpectrumTrace *> traces;                   ///< All that have a row in the legend.

    const std::unique_ptr<ZSpectrumMarkerList> markerList = std::make_unique<ZSpectrumMarkerList>();
    ZMarkerPainter markerPainter;

    /// What the positions of the overlay's bars depend on: its geometry, the zoom, start, stop and the scale.
    using ChannelLayout = std::tuple<QRectF, QRectF, ZFrequency, ZFrequency, bool, bool>;
    std::unique_ptr<const ZChannelInfo> channelPlan; ///< Shown while useDataManager is off.
    bool channelPlanChanged = false;                 ///< The overlay may hold another plan than it should.
    ChannelLayout channelLayout;

    // Child items, from the lowest to the topmost.
    QGraphicsLineItem *const indicator;
    ZGraphicsChannelWidget *const channelWidget;
    ZSpectrumLegend *const legendProxy;
    QPointer<QGraphicsTextItem> profileLabel; ///< Belongs to the scene.

    // Last, so that no signal arrives while the members above are destroyed.
    ZConnectionGroup ownConnections;
    ZConnectionGroup processorConnections;
    ZConnectionGroup deviceConnections;
    std::map<const ZSpectrumTrace *, ZConnectionGroup> traceConnections;
};

template <typename Trace>
QList<Trace *> ZGraphicsSpectrumWidgetPrivate::tracesOfType() const
{
    QList<Trace *> matching;
    for (ZSpectrumTrace *trace : traces) {
        if (auto *typed = qobject_cast<Trace *>(trace))
            matching.append(typed);
    }
    return matching;
}
