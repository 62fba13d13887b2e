/*
 * Holds the state that the window's slots share with its read-outs: the slots own the connection
 * and its status, while the read-outs fill the history and measure the record rate.
 */
#pragma once

#include "ui_zgpstestdialog.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/usb/zmarviloxdevicelist.h"
#include "core/util/zconnectiongroup.h"
#include "gui/gps/zgpsmath_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>

class ZGpsTestDialogPrivate
{
    Q_DECLARE_TR_FUNCTIONS(ZGpsTestDialog)

public:
    enum class Status {
        NotConnected,
        Scanning,
        Connecting,
        Ready,
        Waiting,
        Receiving,
        Disconnecting,
        LoadingFile,
        NotFound
    };

    // zgpstestdialog.cpp
    void setStatus(Status status);
    QString statusText() const;
    void updateControls();
    void startAfresh();

    // zgpstestdialog_readouts.cpp
    void setUpReadouts();
    void translateReadouts();
    void clearReadouts();
    void showRecord(const ZGeoData &record);
    void showMeanAndResults(const ZGeoData &mean);
    void countRecord();

    Ui_ZGpsTestDialog ui;
    QPlainTextEdit nmeaWindow;
    ZMarviloxDeviceList *deviceList = nullptr;
    // Becomes null when the logger is deleted, which the slots check after running an event loop.
    QPointer<ZGpsLoggerDevice> logger;
    ZConnectionGroup loggerConnections;
    Status status = Status::NotConnected;
    // The number of whileBusy calls in progress.
    int busy = 0;

    ZGpsMath::Records history;
    QElapsedTimer rateClock;
    // Counts from the last start of rateClock and means nothing while that clock is invalid.
    int recordsSinceRate = 0;
};
