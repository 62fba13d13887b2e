#pragma once

#include <chrono>

#include "core/device/zvariables.h"
#include "core/types/zsweep.h"
#include "gui/zguiglobal.h"

#include <QMainWindow>

#include <memory>

class ZMarviloxDevice;
class ZNFStaticRecalPrivate;

/// Sets the zero of the static magnetic-field sensor of a low-frequency analyser to the present surroundings.
///
/// A run saves and deletes the offsets in the analyser, logs each axis for eleven periods of 5 s, and writes the means
/// of the periods' maxima as the new offsets. When it fails or is stopped, or the window is closed or destroyed, the
/// saved offsets are written back. Closing and destroying run the event loop for that, for up to 10 s.
///
/// During a run the window takes the analyser's values, so no other sweep processor may be bound to it. The run leaves
/// the analyser stopped, at 0 Hz and on the static sensor.
///
/// A window that has been closed with a device cannot be used again.
class ZGUI_EXPORT ZNFStaticRecal : public QMainWindow
{
    Q_OBJECT

public:
    explicit ZNFStaticRecal(QWidget *parent = nullptr);
    ~ZNFStaticRecal() override;

    /// Borrows \a device for all further runs; without one, each run looks for an analyser on USB. False, and nothing
    /// changes, unless it is an NF device with the static sensor, and while a run or a restore is under way.
    bool setDevice(ZMarviloxDevice *device);
    ZMarviloxDevice *device() const;

    /// Clicks the start button.
    void startCalibration();

    /// What a run waits for.
    enum class Wait {
        LoggingRun, ///< The end of a run of logging on one axis; the next run follows.
        Answer,     ///< The analyser's answer to a setting; without it the run starts again.
        Restore,    ///< The analyser's answer that the old offsets are back.
    };
    /// Whether a run waits for \a wait now.
    bool isWaiting(Wait wait) const;
    /// Lets the time of \a wait pass now, and what is due then happens. False, and nothing happens, while it is not
    /// awaited.
    bool reach(Wait wait);
    /// How long \a wait lasts from its next start on; a test that reaches its waits itself makes them long. The
    /// restore's wait keeps its length.
    void setWaitLength(Wait wait, std::chrono::milliseconds length);

    /// The mean of the elements 1 to 10 of the eleven \a runs. The first, in which the sensor settles, is left out.
    static double calcAverage(const double *runs);

signals:
    /// A run has found its analyser on USB.
    void deviceConnected(ZMarviloxDevice *dev);
    /// The analyser has confirmed the ZSensor::Code that was asked for.
    void sensorSet(uint sensor);
    void backupProcessed(bool valuesStored);
    /// One axis is done.
    void loggingFinished();
    /// Ends the run. The window shows \a msg itself.
    void error(const QString &msg);
    void showDeviceDescription(const QString &desc);
    /// The window has been closed. This hides the slot of the same name: call QWidget::close() for that.
    void close();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void connectDevice();
    void setStartFrequency();
    void setStopFrequency();
    void setDeviceParameters();
    void backupCalibration();
    void saveCalibrationValues(ushort fid, const QByteArray &data, int status);
    void deleteCalibration();
    void startXLogging();
    void startYLogging();
    void startZLogging();
    void startLogging(uint sensor);
    bool sensorWritten(vid_t sv, float val);
    void recordSweep(ZSweep &data);
    void storeMax();
    void updateCalibration();
    void uploadCalibrationData();
    void restoreCalibrationData();
    void stopDevice();

private:
    friend class ZNFStaticRecalPrivate;

    const std::unique_ptr<ZNFStaticRecalPrivate> d;
};
