/*
 * Shows the readings of the logger found at the end of a chain: the processor has a device, and
 * the device has a logger. Each link has its own connection group, and a change at one link looks
 * up those below it again: processorChanged() leads to followDevice(), and that to
 * gpsDeviceChanged(), where all changes end. There the panel is reset and subscribed to the new
 * logger, whose records then go to the text readouts and the GPS fields. The horizon subscribes to
 * the logger by itself.
 */
#include "gui/gps/zpositionwidget.h"
#include "ui_zpositionwidget.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "gui/gps/zgpsfields_p.h"
#include "gui/gps/zgpsmath_p.h"
#include "gui/gps/zinstruments_p.h"

#include <QEvent>

namespace {

// Accepts 1 to 4 and the multiples of 5: 3 and 15 pass, 7 does not. Text without a number arrives
// as 0 and is refused too.
bool isValidDataRate(int blocksPerSecond)
{
    constexpr int Step = 5;
    return blocksPerSecond >= 1 && (blocksPerSecond < Step || blocksPerSecond % Step == 0);
}

QString angleText(const QString &pattern, double degrees)
{
    constexpr int FieldWidth = 6;
    return pattern.arg(ZGpsMath::orZero(degrees), FieldWidth, 'f', 1);
}

} // namespace

ZPositionWidget::ZPositionWidget(QWidget *parent)
    : ZProcessorPanel(parent, Qt::gray)
    , m_ui(std::make_unique<Ui_ZPositionWidget>())
{
    m_ui->setupUi(this);
    gpsDeviceChanged(nullptr);
}

ZPositionWidget::~ZPositionWidget() = default;

bool ZPositionWidget::setTarget(QObject *object)
{
    const bool accepted = !object || canControl(object);
    if (accepted)
        setProcessor(qobject_cast<ZSweepProcessor *>(object));
    // A refused object leaves the bound processor as it was and only disables the panel.
    setEnabled(accepted && m_logger);
    return accepted;
}

void ZPositionWidget::processorChanged(ZSweepProcessor *, ZSweepProcessor *current)
{
    m_processorConnections.clear();
    if (current) {
        m_processorConnections << connect(current, qOverload<>(&ZSweepProcessor::deviceChanged), this,
                                          &ZPositionWidget::followDevice)
                               << connect(current, &QObject::destroyed, this, &ZPositionWidget::followDevice);
    }
    followDevice();
}

void ZPositionWidget::changeEvent(QEvent *event)
{
    ZControllerWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_ui->retranslateUi(this);
    // retranslateUi() puts the form's own texts back into the readouts. With a logger the next
    // valid reading replaces them, without one nothing would.
    if (!m_logger)
        clear();
}

void ZPositionWidget::gpsDeviceChanged(ZGpsLoggerDevice *current)
{
    m_loggerConnections.clear();
    m_logger = current;
    // Also empties the horizon's average, which setTarget() alone would carry over from the
    // previous logger.
    clear();
    m_ui->orientationWidget->setTarget(current);
    m_ui->labelNoGPS->setVisible(!current);
    setEnabled(current);
    if (!current)
        return;

    m_loggerConnections << connect(current, &ZGpsLoggerDevice::sensorDataUpdate, this,
                                   &ZPositionWidget::updateSensorData)
                        << connect(current, &ZGpsLoggerDevice::gpsRecordRead, this, &ZPositionWidget::updateSensorData)
                        << connect(current, &QObject::destroyed, this, [this] { gpsDeviceChanged(nullptr); });

    // Disabling the horizon also stops its repainting, as it checks isEnabled() at each tick.
    const bool hasSensors = current->ioIsFtdi() || current->ioIsFile();
    m_ui->groupTilt->setEnabled(hasSensors);
    m_ui->orientationWidget->setEnabled(hasSensors);
    m_ui->groupControl->setEnabled(current->ioIsFtdi());
    if (current->ioIsFtdi())
        sendDefaultDataRate();
}

void ZPositionWidget::updateSensorData(const ZGeoData &record)
{
    showOrientation(record);
    m_ui->gpsWidget->setData(record);
}

void ZPositionWidget::clear()
{
    // Records without a valid heading or tilt leave these as they are, so that they do not flicker between the
    // sensors' readings. Without any reading they would keep the heading of zero vectors.
    for (QLabel *readout : {m_ui->labelCompass, m_ui->labelTiltX, m_ui->labelTiltY})
        readout->setText(ZGpsFields::noValueText());
    m_ui->gpsWidget->clear();
    // Setting the same size again changes no number but drops the averaged records.
    m_ui->orientationWidget->setBufferSize(m_ui->orientationWidget->bufferSize());
}

void ZPositionWidget::on_comboDataRate_currentIndexChanged(const QString &text)
{
    const int blocksPerSecond = text.section(QLatin1Char(' '), 0, 0).toInt();
    if (m_logger && m_logger->ioIsFtdi() && isValidDataRate(blocksPerSecond))
        m_logger->setParameter(ZGpsLoggerSetting::DATARATE, blocksPerSecond);
}

void ZPositionWidget::drawTiltImage(float degrees, QLabel *widget, QImage &image)
{
    widget->setPixmap(QPixmap::fromImage(ZInstruments::tilted(image, degrees)));
}

void ZPositionWidget::drawCompassNeedle(float heading, QLabel *widget)
{
    widget->setPixmap(QPixmap::fromImage(ZInstruments::compassNeedle(widget->size(), heading)));
}

void ZPositionWidget::followDevice()
{
    m_deviceConnections.clear();
    ZMarviloxDevice *device = processor() ? processor()->device() : nullptr;
    if (device) {
        m_deviceConnections << connect(device, &ZMarviloxDevice::gpsDeviceChanged, this,
                                       &ZPositionWidget::gpsDeviceChanged)
                            << connect(device, &QObject::destroyed, this, [this] { gpsDeviceChanged(nullptr); });
    }
    // The signal tells of later changes only, so the present logger is taken over by hand.
    gpsDeviceChanged(device ? device->gpsDevice() : nullptr);
}

void ZPositionWidget::showOrientation(const ZGeoData &record)
{
    const bool hasTilt = record.testFlag(ZGeoData::ValidFlags, ZGeoData::TiltSource);
    // Heading and tilt are judged apart: a record with a valid compass alone renews that readout
    // and leaves both tilt readouts.
    if (record.testFlag(ZGeoData::ValidFlags, ZGeoData::CompassSource))
        m_ui->labelCompass->setText(angleText(tr("%L1 °N"), record.estimateHeading(hasTilt)));
    if (hasTilt) {
        const ZGeoData::Vector attitude = record.convertTiltToDegree();
        m_ui->labelTiltX->setText(angleText(tr("%L1 °"), attitude.x));
        m_ui->labelTiltY->setText(angleText(tr("%L1 °"), attitude.y));
    }
}

void ZPositionWidget::sendDefaultDataRate()
{
    QComboBox *rates = m_ui->comboDataRate;
    if (const int index = rates->findText(QStringLiteral("10"), Qt::MatchContains); index >= 0) {
        // The slot is called below in any case. Unblocked, a changed index would send the rate
        // twice; without the call, an index that was already right would send nothing to a new
        // logger.
        const QSignalBlocker blocker(rates);
        rates->setCurrentIndex(index);
    }
    on_comboDataRate_currentIndexChanged(rates->currentText());
}

#include "moc_zpositionwidget.cpp"
