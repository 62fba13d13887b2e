#pragma once

#include "core/types/zgeodata.h"
#include "core/util/zconnectiongroup.h"
#include "gui/panels/zprocessorpanel.h"

#include <QPointer>

#include <memory>

class QLabel;
class Ui_ZPositionWidget;
class ZGpsLoggerDevice;

/// The panel that shows position and orientation from the GPS logger of a sweep processor's device, and sets the
/// logger's data rate. It is enabled while there is such a logger.
class ZGUI_EXPORT ZPositionWidget : public ZProcessorPanel
{
    Q_OBJECT

public:
    explicit ZPositionWidget(QWidget *parent = nullptr);
    ~ZPositionWidget() override;

    /// An object that is no sweep processor is refused, and also disables the panel.
    bool setTarget(QObject *object) override;

protected:
    void processorChanged(ZSweepProcessor *previous, ZSweepProcessor *current) override;
    void changeEvent(QEvent *event) override;

private slots:
    void gpsDeviceChanged(ZGpsLoggerDevice *current);
    void updateSensorData(const ZGeoData &record);
    void clear();
    void on_comboDataRate_currentIndexChanged(const QString &text);
    /// Shows \a image in \a widget, turned counter-clockwise.
    void drawTiltImage(float degrees, QLabel *widget, QImage &image);
    void drawCompassNeedle(float heading, QLabel *widget);

private:
    void followDevice();
    void showOrientation(const ZGeoData &record);
    void sendDefaultDataRate();

    const std::unique_ptr<Ui_ZPositionWidget> m_ui;
    QPointer<ZGpsLoggerDevice> m_logger;
    ZConnectionGroup m_processorConnections;
    ZConnectionGroup m_deviceConnections;
    ZConnectionGroup m_loggerConnections;
};
