#pragma once

#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class ZDeviceInfoDialogPrivate;
class ZMarviloxDevice;
class ZReplayDevice;

/// Shows what an analyser says about itself: model, firmware history, calibration date, frequency range and options.
/// For a replay device it shows the metadata of the recording too. It writes nothing to the device.
class ZGUI_EXPORT ZDeviceInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZDeviceInfoDialog(QWidget *parent = nullptr);
    ~ZDeviceInfoDialog() override;

    /// Shows at once what \a device knows, and the rest as its files arrive. The device is borrowed; null clears the
    /// dialog.
    void setDevice(ZMarviloxDevice *device);

private slots:
    void setupControls(ushort fid, const QByteArray &data);
    void showHistory(ushort fid, const QByteArray &data);
    void showCalibrationDate(ushort fid, const QByteArray &data);

private:
    static QString buildModelString(const ZMarviloxDevice *device);
    void unknownDevice();
    void showInformation(const ZMarviloxDevice *device);
    void showOptions(const ZMarviloxDevice *device);
    void setupOptionsNF(const ZMarviloxDevice *device);
    void setupOptionsHF(const ZMarviloxDevice *device);
    void setupOptionsHFv4(const ZMarviloxDevice *device);
    void setupRecordingMetadata(const ZReplayDevice *replay);

    const std::unique_ptr<ZDeviceInfoDialogPrivate> d;
};
