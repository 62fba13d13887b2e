#pragma once

#include "core/types/zgeodata.h"
#include "gui/zguiglobal.h"

#include <QFrame>

#include <functional>
#include <memory>

class ZGpsTestDialogPrivate;

/// The test window of the GPS logger. It finds the logger on USB, or plays a file of its sentences, and shows each
/// record raw, converted, averaged and with the user's offsets.
///
/// Closing it only hides it: the logger stays connected until the window is destroyed.
class ZGUI_EXPORT ZGpsTestDialog : public QFrame
{
    Q_OBJECT

public:
    explicit ZGpsTestDialog(QWidget *parent = nullptr);
    ~ZGpsTestDialog() override;

    /// Lets go of the logger and empties the read-outs. The offsets stay.
    void disconnectGps();

protected slots:
    void onConnectButtonToggled(bool checked);
    /// Connects to the first logger that the scan has found.
    void connectGps();
    void onSwitchStreamingButtonToggled(bool checked);
    void onNmeaButtonClicked();
    void nmeaSentence(const QByteArray &data, bool fromDevice);
    void onFileManagerButtonClicked();
    void onLoadFileButtonClicked();
    void updateData(const ZGeoData &data);
    void deviceError(const QString &errorMsg);

protected:
    void changeEvent(QEvent *event) override;

private:
    bool start(const QString &failureText);
    void listen();
    bool whileBusy(const std::function<void()> &work);

    const std::unique_ptr<ZGpsTestDialogPrivate> d;
};
