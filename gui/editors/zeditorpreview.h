#pragma once

#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/zguiglobal.h"

#include <QObject>

#include <memory>
#include <vector>

class QGraphicsView;
class QTimer;
class ZSpectrumTrace;

/// The graph in which an editor shows what is being edited: a simulated analyser, a sweep processor on it, and a
/// spectrum scene with the application's settings. It owns all three. The analyser does not sweep until it is told to.
class ZGUI_EXPORT ZEditorPreview : public QObject
{
    Q_OBJECT

public:
    /// Binds the scene to the processor and shows it in \a view.
    ZEditorPreview(MarviloxDeviceType family, QGraphicsView *view, QObject *parent = nullptr);
    ~ZEditorPreview() override;

    ZPreviewMarviloxDevice *device() const { return m_device; }
    ZSweepProcessor *processor() const { return m_processor; }
    ZGraphicsSpectrumScene *scene() const { return m_scene; }
    ZGraphicsSpectrumWidget *spectrum() const { return m_scene->spectrumWidget(); }

    /// Leaves the bare graph: no marker table, settings header, legend or scroll bar.
    void hideControls();

    /// Makes the analyser one of another family, without any settings, and binds processor and scene anew. That drops
    /// the curves and resets the level axis.
    void setDeviceType(MarviloxDeviceType family);
    /// Sets the analyser's range. The graph follows by itself once the processor has announced it.
    void setRange(const ZFrequency &start, const ZFrequency &stop);
    /// Shows the levels in the unit with this ZUnit::Id, down to the lowest level that the unit has.
    void setUnit(int unitId);

    /// Shows \a curve and keeps it until clearCurves(). Binding the scene to another processor takes it off the graph.
    void addCurve(std::unique_ptr<ZSpectrumTrace> curve);
    void clearCurves();

    /// A short line in the middle of the graph while it has nothing to show; an empty text removes it.
    void setHint(const QString &text);

    /// Advances the scene every \a intervalMs, for data that change by themselves.
    void startRefreshing(int intervalMs);
    void stopRefreshing();

public slots:
    /// Draws the present state.
    void refresh();

private:
    void bind();
    void unbind();

    ZPreviewMarviloxDevice *const m_device;
    ZSweepProcessor *const m_processor;
    ZGraphicsSpectrumScene *const m_scene;
    QTimer *const m_refreshTimer;
    std::vector<std::unique_ptr<ZSpectrumTrace>> m_curves;
};
