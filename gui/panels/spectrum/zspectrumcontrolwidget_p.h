#pragma once

#include "gui/panels/spectrum/zspectrumcontrolwidget.h"
#include "ui_zspectrumcontrolwidget.h"

#include "core/processing/zsweepprocessor.h"
#include "data/markers/zspectrummarker.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "gui/panels/ztargetbinding.h"

#include <functional>

class ZMarkerDialog;
class ZTriggerEditorDialog;

class ZSpectrumControlWidgetPrivate
{
public:
    explicit ZSpectrumControlWidgetPrivate(ZSpectrumControlWidget *panel);

    /// Null without a scene.
    ZGraphicsSpectrumWidget *graph() const { return scene ? scene->spectrumWidget() : nullptr; }
    /// Null without a scene, a processor or a device.
    ZMarviloxDevice *device() const { return processor ? processor->device() : nullptr; }

    void bindDrawing();
    void bindOverlays();
    template <typename Strategy>
    void installMouseStrategy(bool withContextMenu);

    void replaceMarkers(ZSpectrumMarker::Type type, int count);
    /// Calls \a use with a dialog that works on the graph's markers.
    void withMarkerDialog(const std::function<void(ZMarkerDialog &)> &use);

    bool hasCurrentTrigger() const;
    void selectTrigger(const ZTrigger &trigger);
    void enableCurrentTrigger(bool enabled);
    /// The tip of the trigger list says why the trigger shown never fires, if it does not.
    void showWhyTheTriggerNeverFires();
    void updateTriggerTraces();
    /// Says so below the average's size where the buffer holds fewer of the sweeps than it would take.
    void showWhatTheAverageTakes();

    ZSpectrumControlWidget *const q;
    Ui_ZSpectrumControlWidget ui;
    ZTargetBinding<ZGraphicsSpectrumScene> scene;
    /// That of the scene.
    ZTargetBinding<ZSweepProcessor> processor;

    ZTriggerEditorDialog *const triggerEditor;
    /// The trigger of each entry of the list. Labels cannot tell them apart.
    QList<ZTrigger> listedTriggers;
};
