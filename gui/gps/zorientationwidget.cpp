/*
 * Averages the records of a logger and shows the mean as an artificial horizon. Receiving and
 * painting are separate: geoData() updates the mean with each record, and a timer repaints from it
 * every 100 ms, however fast the records come. The mean is all that passes between the two, so a
 * repaint never waits for a record.
 */
#include "gui/gps/zorientationwidget.h"
#include "ui_zorientationwidget.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/util/zconnectiongroup.h"
#include "gui/gps/zgpsmath_p.h"
#include "gui/gps/zinstruments_p.h"

#include <QPointer>
#include <QTimer>

namespace {

constexpr int RepaintIntervalMs = 100;

} // namespace

class ZOrientationWidgetPrivate
{
public:
    Ui_ZOrientationWidget ui;
    QPointer<ZGpsLoggerDevice> logger;
    ZConnectionGroup loggerConnections;
    ZGpsMath::Records buffer;
    int bufferSize = 5;
    ZGeoData mean;
    QImage drawing;
    ZAttitudeInstrument instrument;
};

ZOrientationWidget::ZOrientationWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZOrientationWidgetPrivate>())
{
    d->ui.setupUi(this);
    // The attitude painting takes only the size from this image, so the picture keeps the label's
    // minimum size when the label grows.
    d->drawing = QImage(d->ui.widgetGraphic->minimumSize(), QImage::Format_ARGB32);
    drawTiltImage(0, 0, 0, d->ui.widgetGraphic, d->drawing);

    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, qOverload<>(&ZOrientationWidget::drawTiltImage));
    timer->start(RepaintIntervalMs);
}

ZOrientationWidget::~ZOrientationWidget() = default;

void ZOrientationWidget::setTarget(ZGpsLoggerDevice *logger)
{
    // Dropped first, or the previous logger would go on feeding the same average.
    d->loggerConnections.clear();
    d->logger = logger;
    if (logger)
        d->loggerConnections << connect(logger, &ZGpsLoggerDevice::sensorDataUpdate, this,
                                        &ZOrientationWidget::geoData);
}

void ZOrientationWidget::stopDevice()
{
    d->loggerConnections.clear();
    if (d->logger)
        d->logger->setStreaming(false);
}

int ZOrientationWidget::bufferSize() const
{
    return d->bufferSize;
}

void ZOrientationWidget::setBufferSize(int size)
{
    d->bufferSize = size;
    // The mean is kept until the next record replaces it.
    d->buffer.clear();
}

void ZOrientationWidget::geoData(const ZGeoData &record)
{
    ZGpsMath::append(d->buffer, record, d->bufferSize);
    d->mean = ZGpsMath::mean(d->buffer, d->bufferSize);
}

void ZOrientationWidget::drawTiltImage()
{
    // Skipping leaves the last picture in place; until the first record that is the level one from
    // the constructor.
    if (!isVisible() || !isEnabled() || d->mean.isEmpty())
        return;
    const ZGeoData::Vector attitude = d->mean.convertTiltToDegree();
    drawTiltImage(attitude.x, attitude.y, float(d->mean.estimateHeading(false)), d->ui.widgetGraphic, d->drawing);
}

void ZOrientationWidget::drawTiltImage(float pitch, float roll, float heading, QLabel *widget, QImage &image)
{
    using ZGpsMath::orZero;
    widget->setPixmap(
        QPixmap::fromImage(d->instrument.paint(image.size(), orZero(pitch), orZero(roll), orZero(heading))));
}

void ZOrientationWidget::drawTiltImage(float degrees, QLabel *widget, QImage &image)
{
    widget->setPixmap(QPixmap::fromImage(ZInstruments::tilted(image, degrees)));
}

#include "moc_zorientationwidget.cpp"
