#pragma once

#include "core/types/zgeodata.h"
#include "gui/zguiglobal.h"

#include <QWidget>

#include <memory>

class QLabel;
class ZGpsLoggerDevice;
class ZOrientationWidgetPrivate;

/// Shows the attitude and heading of a GPS logger as an artificial horizon above a compass tape.
class ZGUI_EXPORT ZOrientationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZOrientationWidget(QWidget *parent = nullptr);
    ~ZOrientationWidget() override;

    /// The logger is borrowed and may be null. The records of the previous one stay in the average.
    void setTarget(ZGpsLoggerDevice *logger);
    /// Switches the logger's stream off and stops listening to it.
    void stopDevice();

    /// How many records are averaged; 5 at first. Setting it starts the average anew.
    int bufferSize() const;
    void setBufferSize(int size);

private slots:
    void geoData(const ZGeoData &record);
    void drawTiltImage();
    /// Shows the instrument in \a widget, at the size of \a image.
    void drawTiltImage(float pitch, float roll, float heading, QLabel *widget, QImage &image);
    /// Shows \a image in \a widget, turned counter-clockwise.
    void drawTiltImage(float degrees, QLabel *widget, QImage &image);

private:
    const std::unique_ptr<ZOrientationWidgetPrivate> d;
};
