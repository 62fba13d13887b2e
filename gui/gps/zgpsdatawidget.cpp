/*
 * Shows the mean of a logger's latest records in a form of spin boxes, in raw or converted units.
 * A record enters through setData(), which keeps it as m_current, adds it to m_buffer, trims the
 * buffer and passes the mean to the show functions. They write through ZGpsFields, which turns a
 * value without a valid flag into "-". Acceleration is the exception to averaging: it compares
 * m_current with m_previous. setMode() only stores the mode, which is why setData() sets the units
 * afresh for each record.
 */
#include "gui/gps/zgpsdatawidget.h"
#include "ui_zgpsdatawidget.h"

#include "core/types/zsettings.h"
#include "gui/gps/zgpsfields_p.h"

#include <QDesktopServices>
#include <QEvent>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

using ZGpsMath::MetresPerSecondPerKnot;

ZGpsDataWidget::ZGpsDataWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui_ZGpsDataWidget>())
{
    m_ui->setupUi(this);
    setReadOnly(true);
    clear();
}

ZGpsDataWidget::~ZGpsDataWidget() = default;

// Starts from the newest record, so whatever is not read from a field below, such as the
// satellites and the flags, keeps its delivered value.
ZGeoData ZGpsDataWidget::data() const
{
    ZGeoData record = m_current;
    if (!isReadOnly()) {
        record.latitude = float(m_ui->editLatitude->value());
        record.longitude = float(m_ui->editLongitude->value());
        record.elevation = float(m_ui->editElevation->value());
        record.speed = float(m_ui->editSpeed->value());
        record.course = float(m_ui->editCourse->value());
        record.time = m_ui->editTime->dateTime();
    }
    return record;
}

bool ZGpsDataWidget::isReadOnly() const
{
    // setReadOnly() gives its six fields the same state, so one of them can answer for all.
    return m_ui->editLatitude->isReadOnly();
}

void ZGpsDataWidget::setData(const ZGeoData &data)
{
    m_current = data;
    ZGpsMath::append(m_buffer, data, m_bufferSize);
    const ZGeoData mean = ZGpsMath::mean(m_buffer, m_bufferSize);
    const ZGeoData::Vector tilt = m_mode == Converted ? mean.convertTiltToDegree() : mean.tilt;
    // A record without a position still counts as long as one of those averaged has one.
    const bool hasPosition = ZGpsMath::isValid(mean, ZGeoData::GpsSource);
    const bool hasTilt = ZGpsMath::isValid(mean, ZGeoData::TiltSource);

    showUnits();
    showPosition(mean, hasPosition);
    showTime(mean.time);
    ZGpsFields::show(m_ui->editSatellites, int(data.satellites), hasPosition);
    ZGpsFields::show(m_ui->editElevation, mean.elevation, hasPosition && mean.hasElevation);
    ZGpsFields::show(m_ui->editCourse, data.course, hasPosition);
    ZGpsFields::show(m_ui->editSpeed, m_mode == Converted ? data.speed * MetresPerSecondPerKnot : data.speed,
                     hasPosition);
    ZGpsFields::show(m_ui->doubleSpinBoxTilt, tilt.x, hasTilt);
    ZGpsFields::show(m_ui->doubleSpinBoxRoll, tilt.y, hasTilt);
    ZGpsFields::show(m_ui->doubleSpinBoxPressure, mean.pressure, ZGpsMath::isValid(mean, ZGeoData::PressureSource));
    // The heading needs both sensors: with a valid compass but no valid tilt in the buffer, the
    // field shows "-".
    ZGpsFields::show(m_ui->doubleSpinBoxCompass, mean.estimateHeading(true),
                     hasTilt && ZGpsMath::isValid(mean, ZGeoData::CompassSource));
    showAcceleration(hasPosition);
    m_ui->buttonShowPosition->setEnabled(hasPosition);
}

void ZGpsDataWidget::clear()
{
    // A record that flags nothing valid shows "-" everywhere: zeros would read as a position off the coast of Africa.
    m_buffer.clear();
    // The buffer is emptied before this call because the flags of older records would keep fields
    // valid, and again after it so that the empty record does not enter the next average.
    setData(ZGeoData());
    m_buffer.clear();
}

void ZGpsDataWidget::setReadOnly(bool readOnly)
{
    const std::initializer_list<QAbstractSpinBox *> editable = {m_ui->editCourse,     m_ui->editElevation,
                                                                m_ui->editLatitude,   m_ui->editLongitude,
                                                                m_ui->editSatellites, m_ui->editSpeed};
    for (QAbstractSpinBox *field : editable)
        ZGpsFields::setReadOnly(field, readOnly);
}

void ZGpsDataWidget::setDisplayTime(bool enabled)
{
    m_ui->labelTime->setVisible(enabled);
    m_ui->editTime->setVisible(enabled);
}

// setupUi() connects this slot by its name, so renaming it or the button cuts the connection.
void ZGpsDataWidget::on_buttonShowPosition_clicked()
{
    // The newest record may be one between two fixes, which carries no position of its own.
    const auto fix = std::find_if(m_buffer.crbegin(), m_buffer.crend(), [](const ZGeoData &record) {
        return ZGpsMath::isValid(record, ZGeoData::GpsSource);
    });
    if (fix == m_buffer.crend())
        return;
    // Turns degrees and minutes into the decimal degrees that the query takes: 4807.038 becomes
    // 48.1173.
    const auto position = ZGpsMath::Position::of(*fix);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(ZSettings::value(MapHostKey, QStringLiteral("maps.google.com")).toString());
    url.setQuery(
        QUrlQuery{{QStringLiteral("q"), QStringLiteral("%1,%2").arg(position.latitude).arg(position.longitude)}});
    QDesktopServices::openUrl(url);
}

void ZGpsDataWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        showUnits();
    }
}

void ZGpsDataWidget::showPosition(const ZGeoData &mean, bool valid)
{
    if (m_mode == Raw) {
        m_ui->editLatitude->setSuffix(QString());
        m_ui->editLongitude->setSuffix(QString());
        ZGpsFields::show(m_ui->editLatitude, mean.latitude, valid);
        ZGpsFields::show(m_ui->editLongitude, mean.longitude, valid);
        return;
    }
    // Averages the buffer in decimal degrees rather than converting the mean back, whose position
    // is held as degrees and minutes in a float. A latitude of -33.5 then shows as 33.5 with the
    // suffix for south.
    const ZGpsMath::Position position = ZGpsMath::meanPosition(m_buffer, m_bufferSize);
    m_ui->editLatitude->setSuffix(position.latitude < 0 ? tr(" °S") : tr(" °N"));
    m_ui->editLongitude->setSuffix(position.longitude < 0 ? tr(" °W") : tr(" °E"));
    ZGpsFields::show(m_ui->editLatitude, qAbs(position.latitude), valid);
    ZGpsFields::show(m_ui->editLongitude, qAbs(position.longitude), valid);
}

void ZGpsDataWidget::showTime(const QDateTime &time)
{
    const Qt::TimeSpec zone = m_mode == Converted ? Qt::LocalTime : Qt::UTC;
    m_ui->editTime->setTimeSpec(zone);
    // The field ignores an invalid time, and would go on showing an earlier logger's: it shows "-" at its minimum.
    m_ui->editTime->setSpecialValueText(time.isValid() ? QString() : ZGpsFields::noValueText());
    // The field takes over the date and clock time it is given, so the conversion has to come
    // first: 12:00 UTC shows as 14:00 where local time is two hours ahead.
    m_ui->editTime->setDateTime(time.isValid() ? time.toTimeSpec(zone) : m_ui->editTime->minimumDateTime());
}

void ZGpsDataWidget::showUnits()
{
    const bool converted = m_mode == Converted;
    m_ui->editSpeed->setSuffix(converted ? tr(" m/s") : tr(" knots"));
    // The quotes make the field take the zone's letters literally, not as parts of a date format.
    const QString format = tr("dd.MM.yyyy HH:mm:ss '%1'").arg(converted ? tr("(local)") : tr("UTC"));
    if (format != m_ui->editTime->displayFormat())
        m_ui->editTime->setDisplayFormat(format);
}

void ZGpsDataWidget::showAcceleration(bool valid)
{
    double acceleration = 0;
    if (m_current.time.isValid() && m_previous.time.isValid()) {
        const double seconds = m_previous.time.msecsTo(m_current.time) / 1000.0;
        // Two records with the same time give no interval to divide by. The field and m_previous
        // stay as they are, so the next record is compared with the earlier one.
        if (seconds == 0)
            return;
        // Going from 10 to 12 knots within 2 s gives about 0.51 m/s².
        acceleration = (m_current.speed - m_previous.speed) * MetresPerSecondPerKnot / seconds;
    }
    ZGpsFields::show(m_ui->doubleSpinBoxAcceleration, acceleration, valid);
    m_previous = m_current;
}

#include "moc_zgpsdatawidget.cpp"
