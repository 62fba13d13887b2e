#pragma once

#include "data/markers/zspectrummarkerlist.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "graphics/views/spectrum/zmarkerpainter_p.h"
#include "graphics/views/spectrum/zspectrumbinding_p.h"
#include "graphics/views/spectrum/zspectrumchannelstate_p.h"
#include "graphics/views/spectrum/zspectrumframestate_p.h"
#include "graphics/views/spectrum/zspectrumlegend_p.h"
#include "graphics/views/spectrum/zspectrumprofilelabel_p.h"
#include "graphics/views/spectrum/zspectrumtracelist_p.h"

#include <QGraphicsLineItem>

#include <memory>

/// What the parts of a spectrum graph share: the graph, its child items and the marker list. Each part keeps its own
/// state: the traces, the frames, the markers' painter, the channel plan, the profile label and the connections. The
/// functions here make them work together; each file changes the state of one part only.
class ZGraphicsSpectrumWidgetPrivate
{
public:
    explicit ZGraphicsSpectrumWidgetPrivate(ZGraphicsSpectrumWidget *widget);

    // Construction
    void createAxes(bool compact);

    // The traces in the legend
    /// These three change traces and the legend without a signal or a repaint.
    void enlist(ZSpectrumTrace *trace);
    void delist(ZSpectrumTrace *trace);
    void delistAll();
    void showTrigger(const ZTrigger &trigger);

    // The processor
    void connectProcessor();
    void rebuildLegend(bool keepAddedTraces);
    /// Copies, so that two processors never share a trigger and its hits.
    void handOverTriggers(const ZSweepProcessor *previous, ZSweepProcessor *current);
    bool measuresThreeAxes() const;
    void updateAxisTraces();

    // Texts over the graph
    /// The texts over the graph that are not the markers', but for \a left, in the coordinates of its top left corner.
    ZTextPlaces overlayPlaces(const QGraphicsItem *left = nullptr) const;
    void placeProfileLabel();

    // Channels
    const ZChannelInfo *profilePlan() const;
    void refreshChannels();

    // Markers
    void updateMarkerValues();

    // Frames
    void updateTriggerStates();
    void updateLines();
    void moveIndicator();
    ZFrequency span() const;
    QRectF changedArea() const;
    /// The labels of the traces take their places in \a places.
    void paintTraces(QPainter *painter, ZTextPlaces &places);

    ZGraphicsSpectrumWidget *const q;

    ZSpectrumTraceList traceList;
    ZSpectrumFrameState frames;
    const std::unique_ptr<ZSpectrumMarkerList> markerList = std::make_unique<ZSpectrumMarkerList>();
    ZMarkerPainter markerPainter;
    ZSpectrumChannelState channels;
    /// The user's choice, which outlives the processor; 0 until there is one.
    unsigned chosenAverageBufferSize = 0;
    /// The triggers that the next processor takes over, as ZTriggerSetup writes them.
    QString waitingTriggers;
    /// What a session named and could not be brought back, until takeRestoreNotices().
    QStringList restoreNotices;

    // Child items, from the lowest to the topmost.
    QGraphicsLineItem *const indicator;
    ZGraphicsChannelWidget *const channelWidget;
    ZSpectrumLegend *const legendProxy;
    ZSpectrumProfileLabel profileLabel; ///< Belongs to the scene.

    // Last, so that no signal arrives while the members above are destroyed.
    ZSpectrumBinding binding;
};
