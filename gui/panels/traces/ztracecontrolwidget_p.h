#pragma once

#include "gui/panels/traces/ztracecontrolwidget.h"
#include "ui_ztracecontrolwidget.h"

#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/panels/ztargetbinding.h"

class ZTraceControlWidgetPrivate
{
public:
    explicit ZTraceControlWidgetPrivate(ZTraceControlWidget *panel)
        : graph(panel, [panel] { panel->setSpectogram(nullptr); })
    {
    }

    /// Empties the list. QListWidget::clear() would delete the traces.
    void takeAllRows();
    void enableRowButtons(const ZSpectrumTrace *trace);
    /// Whether a trigger can be made from \a trace: a stored curve, a limit, or the Max Hold or the Min Hold, whose
    /// levels the trigger then watches. The other live traces change with each sweep, so they give no threshold.
    static bool givesTrigger(const ZSpectrumTrace *trace);
    /// Whether a trace from \a begin to \a end is to be added. Asks when it lies outside the measured range.
    bool checkFrequencyRange(const ZFrequency &begin, const ZFrequency &end) const;
    /// Where levels in the unit with the id \a unit have no value in the unit that the view shows, a sentence that
    /// says that \a what is not drawn; empty where they convert.
    QString unshownUnitText(const QString &what, int unit) const;

    Ui_ZTraceControlWidget ui;
    ZTargetBinding<ZGraphicsSpectrumWidget> graph;
};
