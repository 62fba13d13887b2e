#pragma once

#include "gui/panels/calibration/zcalibrationcontrolwidget.h"
#include "ui_zcalibrationcontrolwidget.h"

#include "core/processing/zsweepprocessor.h"
#include "gui/panels/calibration/zcalibrationchoice_p.h"
#include "gui/panels/ztargetbinding.h"

#include <QTimer>

#include <array>
#include <vector>

class QProgressDialog;

class ZCalibrationControlWidgetPrivate
{
public:
    explicit ZCalibrationControlWidgetPrivate(ZCalibrationControlWidget *panel);

    void setUpChoices();
    void connectProcessor();
    void enableControls();
    void showOffsetOnSlider();

    std::array<QAbstractButton *, 4> sourceButtons() const;
    void useTraceAsNormal(QAbstractButton *source, bool checked, ZTrace::Id trace);
    void setNormalSweep(QAbstractButton *source, const ZSweep &normal);
    /// The bound device, if it is one that has a noise calibration.
    ZMarviloxDevice *noiseCalibratedDevice() const;
    void finishNoiseWait();

    void showMatrixName();
    bool loadMatrix(ZLevelCalibrationData *data, const QString &setupFile, bool useCache);
    bool rebuildMatrix(ZLevelCalibrationData *data);

    ZCalibrationControlWidget *const q;
    Ui_ZCalibrationControlWidget ui;
    ZTargetBinding<ZSweepProcessor> processor;
    std::vector<ZCalibrationChoice> choices;

    /// Runs while noiseDevice is given time to delete its old noise calibration.
    QTimer noiseWait;
    QPointer<ZMarviloxDevice> noiseDevice;

    QProgressDialog *matrixProgress = nullptr;
    /// They have to end before ~QWidget() closes the editors.
    ZConnectionGroup editorConnections;
};
