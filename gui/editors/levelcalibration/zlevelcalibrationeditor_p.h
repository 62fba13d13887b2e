#pragma once

#include "ui_zlevelcalibrationeditor.h"

#include "core/processing/levelcalibration/zlevelcalibrationdata.h"
#include "core/util/zconnectiongroup.h"
#include "gui/editors/levelcalibration/zlevelcalibrationeditor.h"
#include "gui/editors/zeditorpreview.h"
#include "gui/widgets/frequency/zfrequencyunit.h"

#include <QPointer>
#include <QProgressDialog>

#include <memory>
#include <optional>

class ZEmptyHint;

class ZLevelCalibrationEditorPrivate
{
    Q_DECLARE_TR_FUNCTIONS(ZLevelCalibrationEditor)

public:
    using Pair = ZLevelCalibrationData::CalibrationReference;

    enum TraceColumn { ReferenceColumn, MeasurementColumn };

    /// The place of a trace, in the trace list and in the data.
    struct TracePosition
    {
        int pair;
        int column;
    };

    explicit ZLevelCalibrationEditorPrivate(ZLevelCalibrationEditor *editor);

    // The data and the processor
    void useNewData();
    void useData(ZLevelCalibrationData *newData);
    /// Runs the event loop. False when the computation was abandoned, in which case the editor may be gone.
    bool recompute(ZLevelCalibrationData::FillMode fill = ZLevelCalibrationData::NoFill);
    bool readCache(const QString &setupName);
    /// Asks for a file and saves the setup there. False when nothing was saved, and the user has been told why.
    bool saveSetupAs();
    /// Asks whether edits that no file holds may go; saves them when the user wants. False to keep them.
    bool settleUnsavedChanges();
    /// What the data holds now is what a file holds.
    void markSaved();
    void onProcessorDestroyed(QObject *processor);
    void bindScene();

    // Traces
    std::optional<Pair> pairAt(int position) const;
    /// Empty for a pair that does not exist.
    ZSweep trace(const TracePosition &position) const;
    void replaceTrace(const TracePosition &position, const ZSweep &sweep);
    /// Nothing without a current cell, or when its pair is gone.
    std::optional<TracePosition> currentPosition() const;
    /// Asks the user where to take a trace from. Empty when there is none to be had.
    ZSweep chooseTrace() const;
    void fillPointList();
    void showPreviewRange(const Pair &pair);

    ZLevelCalibrationEditor *const q;
    Ui_ZLevelCalibrationEditor ui;
    /// What the empty list of points says: to pick a trace, or that the picked one has none.
    QString pointsHintText() const;
    ZEmptyHint *sourcesHint = nullptr;
    ZEmptyHint *pointsHint = nullptr;
    std::unique_ptr<ZEditorPreview> preview;
    QProgressDialog *const progress;

    /// Never null for long: data that is deleted from outside is replaced by empty data.
    QPointer<ZLevelCalibrationData> data;
    ZConnectionGroup dataConnections;
    ZConnectionGroup processorConnections;

    /// The pairs as a file last held them, to tell whether there is anything to lose.
    QList<Pair> savedPairs;

    /// Of the frequencies in the point list.
    ZFrequencyUnit pointUnit;
    /// Names the unit of the point list's frequencies in its header.
    void showPointUnit();
    /// Follows the family of the bound processor's analyser.
    void followFamily(const ZSweepProcessor *processor);

    /// The trace that the point list was filled from, as it was then.
    std::optional<TracePosition> listedPosition;
    ZSweep listedTrace;
};
