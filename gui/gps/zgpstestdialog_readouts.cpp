#include "gui/gps/zgpsfields_p.h"
#include "gui/gps/zgpstestdialog_p.h"

#include <limits>

namespace {

using Vector = ZGeoData::Vector;

/// The largest magnitude that a group's compass, gyro and tilt readouts show.
struct Limits
{
    double compass;
    double gyro;
    double tilt;
};

/// Gauss, degrees a second and degrees.
constexpr Limits ConvertedLimits = {5, 2000, 400};
/// The sensors' own counts, and g for the tilt.
constexpr Limits RawLimits = {10'000, 50'000, 5};

/// The history keeps some more records than are averaged, so that a larger count takes effect at once: records are
/// dropped while a sixth of them, rounded down, exceeds the count or 100, whichever is larger.
constexpr int HistoryPerAveragedRecord = 6;
constexpr int LeastAveragedRecords = 100;

int historyLimit(int averagedRecords)
{
    return HistoryPerAveragedRecord * qMax(averagedRecords, LeastAveragedRecords) + HistoryPerAveragedRecord - 1;
}

/// The three sensors' widgets in one group of the window.
struct Triplets
{
    ZDoubleTripletWidget *compass;
    ZDoubleTripletWidget *gyro;
    ZDoubleTripletWidget *tilt;

    void setRanges(const Limits &limits) const
    {
        compass->setRange(-limits.compass, limits.compass);
        gyro->setRange(-limits.gyro, limits.gyro);
        tilt->setRange(-limits.tilt, limits.tilt);
    }

    void setSuffixes(const QString &compassSuffix, const QString &gyroSuffix, const QString &tiltSuffix) const
    {
        compass->setSuffix(compassSuffix);
        gyro->setSuffix(gyroSuffix);
        tilt->setSuffix(tiltSuffix);
    }

    /// The values of a sensor that \a record has no valid values of show as "-".
    void show(const ZGeoData &record, const Vector &compassValue, const Vector &gyroValue,
              const Vector &tiltValue) const
    {
        showVector(compass, compassValue, ZGpsMath::isValid(record, ZGeoData::CompassSource));
        showVector(gyro, gyroValue, ZGpsMath::isValid(record, ZGeoData::GyroSource));
        showVector(tilt, tiltValue, ZGpsMath::isValid(record, ZGeoData::TiltSource));
    }

    void showConverted(const ZGeoData &record) const
    {
        show(record, record.convertCompassToGauss(), record.convertGyroToDegree(), record.convertTiltToDegree());
    }

private:
    static void showVector(ZDoubleTripletWidget *triplet, const Vector &value, bool valid)
    {
        constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
        if (valid)
            triplet->setValue(value.x, value.y, value.z);
        else
            triplet->setValue(NoValue, NoValue, NoValue);
    }
};

struct Groups
{
    explicit Groups(const Ui_ZGpsTestDialog &ui)
        : raw{ui.editCompassRaw, ui.editGyroRaw, ui.editTiltRaw}
        , scaled{ui.editCompassScaled, ui.editGyroScaled, ui.editTiltScaled}
        , average{ui.editCompassAvg, ui.editGyroAvg, ui.editTiltAvg}
        , offsets{ui.editCompassOffset, ui.editGyroOffset, ui.editTiltOffset}
        , results{ui.editCompassFinal, ui.editGyroFinal, ui.editTiltFinal}
    {
    }

    std::array<Triplets, 5> all() const { return {raw, scaled, average, offsets, results}; }

    Triplets raw, scaled, average, offsets, results;
};

Vector valueOf(const ZDoubleTripletWidget *triplet)
{
    return {float(triplet->x()), float(triplet->y()), float(triplet->z())};
}

bool hasHeading(const ZGeoData &record, bool tiltCompensated)
{
    return ZGpsMath::isValid(record, ZGeoData::CompassSource)
        && (!tiltCompensated || ZGpsMath::isValid(record, ZGeoData::TiltSource));
}

/// \a offsets are as the user types them: decimal degrees and metres per second.
ZGeoData withMotionOffsets(ZGeoData record, const ZGeoData &offsets)
{
    const auto position = ZGpsMath::Position::of(record);
    ZGpsMath::Position{position.latitude + offsets.latitude, position.longitude + offsets.longitude}.storeIn(record);
    record.speed += float(offsets.speed / ZGpsMath::MetresPerSecondPerKnot);
    record.course = float(ZGpsMath::wrapped(record.course + offsets.course));
    record.elevation += offsets.elevation;
    return record;
}

} // namespace

void ZGpsTestDialogPrivate::setUpReadouts()
{
    const Groups groups(ui);
    for (const Triplets &group : groups.all()) {
        group.setRanges(ConvertedLimits);
        for (ZDoubleTripletWidget *triplet : {group.compass, group.gyro, group.tilt})
            triplet->setReadOnly(!ui.groupOffset->isAncestorOf(triplet));
    }
    groups.raw.setRanges(RawLimits);
    translateReadouts();

    // The averaging is done here, not in these widgets.
    for (ZGpsDataWidget *widget : {ui.editGpsRaw, ui.editGpsScaled, ui.editGpsAvg, ui.editGpsFinal})
        widget->setBufferSize(1);
    ui.editGpsRaw->setMode(ZGpsDataWidget::Raw);
    ui.editGpsOffset->setReadOnly(false);

    // Expanding a group shows all that is in it.
    QObject::connect(ui.groupAvg, &QGroupBox::toggled, ui.editGpsAvg, [this] { ui.editGpsAvg->setDisplayTime(false); });
    QObject::connect(ui.groupOffset, &QGroupBox::toggled, ui.editGpsOffset,
                     [this] { ui.editGpsOffset->setDisplayTime(false); });
    for (ZHidableGroupBox *group : {ui.groupRaw, ui.groupScaled, ui.groupAvg, ui.groupOffset})
        group->setChecked(false);
}

void ZGpsTestDialogPrivate::translateReadouts()
{
    const Groups groups(ui);
    for (const Triplets &group : groups.all()) {
        group.compass->setLabel(tr("Compass"));
        group.gyro->setLabel(tr("Gyro"));
        group.tilt->setLabel(tr("Tilt"));
        group.setSuffixes(tr(" Ga"), tr(" deg/s"), tr(" deg"));
    }
    groups.raw.setSuffixes(QString(), QString(), tr(" g"));
}

void ZGpsTestDialogPrivate::clearReadouts()
{
    // Without a logger no read-out shows a number, which would be taken for a reading. The offsets are the user's.
    const auto fields = ui.groupActions->parentWidget()->findChildren<QDoubleSpinBox *>();
    for (QDoubleSpinBox *field : fields) {
        if (!ui.groupOffset->isAncestorOf(field))
            ZGpsFields::show(field, 0, /*valid=*/false);
    }
    for (ZGpsDataWidget *widget : {ui.editGpsRaw, ui.editGpsScaled, ui.editGpsAvg, ui.editGpsFinal})
        widget->clear();
    ui.labelProblem->clear();
}

void ZGpsTestDialogPrivate::showRecord(const ZGeoData &record)
{
    const int samples = ui.editAvgSamples->value();
    ZGpsMath::append(history, record, historyLimit(samples));
    ZGeoData mean = ZGpsMath::mean(history, samples);
    mean.time = record.time;

    // The logger repeats a sensor's values in the records between its readings, and these do not flag them valid.
    // Within the averaged records, they count as valid as long as one of them is.
    ZGeoData shown = record;
    shown.flags |= mean.flags & ZGpsMath::ValidMask;
    shown.hasElevation = shown.hasElevation || mean.hasElevation;
    const bool tiltCompensated = ui.checkUseTiltCorrection->isChecked();
    const bool hasPressure = ZGpsMath::isValid(shown, ZGeoData::PressureSource);

    const Groups groups(ui);
    groups.raw.show(shown, shown.compass, shown.gyro, shown.tilt);
    ui.editGpsRaw->setData(shown);
    ZGpsFields::show(ui.editBaroRaw, shown.pressure, hasPressure);

    groups.scaled.showConverted(shown);
    ui.editGpsScaled->setData(shown);
    ZGpsFields::show(ui.editCompassHeadingScaled, shown.estimateHeading(tiltCompensated),
                     hasHeading(shown, tiltCompensated));
    ZGpsFields::show(ui.editBaroScaled, shown.pressure, hasPressure);

    showMeanAndResults(mean);
    countRecord();
}

void ZGpsTestDialogPrivate::showMeanAndResults(const ZGeoData &mean)
{
    const Groups groups(ui);
    const bool tiltCompensated = ui.checkUseTiltCorrection->isChecked();
    const bool heads = hasHeading(mean, tiltCompensated);
    const bool hasPressure = ZGpsMath::isValid(mean, ZGeoData::PressureSource);
    groups.average.showConverted(mean);
    ui.editGpsAvg->setData(mean);
    ZGpsFields::show(ui.editCompassHeadingAvg, mean.estimateHeading(tiltCompensated), heads);
    ZGpsFields::show(ui.editBaroAvg, mean.pressure, hasPressure);

    groups.results.show(mean, mean.convertCompassToGauss() + valueOf(groups.offsets.compass),
                        mean.convertGyroToDegree() + valueOf(groups.offsets.gyro),
                        mean.convertTiltToDegree() + valueOf(groups.offsets.tilt));
    ui.editGpsFinal->setData(withMotionOffsets(mean, ui.editGpsOffset->data()));
    ZGpsFields::show(ui.editCompassHeadingFinal,
                     ZGpsMath::wrapped(ui.editCompassHeadingAvg->value() + ui.editCompassHeadingOffset->value()),
                     heads);
    ZGpsFields::show(ui.editBaroFinalElevation,
                     mean.estimateAltitude(ui.editBaroOffsetPressure->value(), ui.editBaroOffsetTemperature->value()),
                     hasPressure);
}

void ZGpsTestDialogPrivate::countRecord()
{
    constexpr int MsPerSecond = 1000;
    ++recordsSinceRate;
    if (rateClock.isValid()) {
        if (rateClock.elapsed() < MsPerSecond)
            return;
        ZGpsFields::show(ui.editPerformance, double(recordsSinceRate) * MsPerSecond / rateClock.elapsed());
    }
    rateClock.start();
    recordsSinceRate = 0;
}
