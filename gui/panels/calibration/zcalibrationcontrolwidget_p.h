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
    /// Follows the settings of the processor's device, which a device of its own keeps.
    void watchDeviceSettings();
    void enableControls();
    void showOffsetOnSlider();

    std::array<QAbstractButton *, 4> sourceButtons() const;
    void useTraceAsNormal(QAbstractButton *source, bool checked, ZTrace::Id trace);
    void setNormalSweep(QAbstractButton *source, const ZSweep &normal);
    /// The bound device, if it is one that has a noise calibration.
    ZMarviloxDevice *noiseCalibratedDevice() const;
    void finishNoiseWait();

    void showMatrixName();
    /// Warns where the settings that the matrix was made with differ from the device's, unless that warning has been
    /// given for the same settings.
    void warnOfMismatchOnce();
    /// Whether the matrix depends on \a vid.
    static bool isMatrixSetting(vid_t vid);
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
    /// Runs after a setting that the matrix depends on has changed, once for a burst of changes, as a profile or the
    /// start of a device brings.
    QTimer mismatchCheck;
    /// The differing settings that the last warning named.
    QStringList warnedMismatch;
    ZConnectionGroup cacheConnections;
    /// They have to end before ~QWidget() closes the editors.
    ZConnectionGroup editorConnections;
};
