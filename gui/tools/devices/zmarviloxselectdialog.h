#pragma once

#include "core/device/usb/zmarviloxchipinformation.h"
#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class ZMarviloxSelectDialogPrivate;

/// Lists the attached devices and lets the user ask for one to be connected or disconnected.
///
/// The dialog opens and closes nothing itself: whoever created it does that in reply to the signals, after which the
/// dialog is accepted. It scans for devices each time it is shown.
class ZGUI_EXPORT ZMarviloxSelectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZMarviloxSelectDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZMarviloxSelectDialog() override;

signals:
    void disconnectDevice(const ZMarviloxChipInformation &chip);
    void connectDevice(const ZMarviloxChipInformation &chip);

protected slots:
    void on_buttonRefresh_clicked();
    void on_buttonConnect_clicked();
    void on_buttonDisconnect_clicked();
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);

protected:
    /// Asks for the selected device to be \a connected or not, and scans again.
    void setSelectedDevices(bool connected);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const std::unique_ptr<ZMarviloxSelectDialogPrivate> d;
};
