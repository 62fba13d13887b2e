#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/device/zbandwidthtables.h"

#include "core/device/virtual/zsimulatedsettings_p.h"
#include "core/device/zgenericmarviloxdevice.h"
#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxvariablescache.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

using namespace ZSimulatedSettings;

namespace {

constexpr int DefaultSweepTimeMs = 100;
constexpr float RmsDetector = 0.0F;

/// What an analyser reports from the start: a setting that it measures with is no unknown.
constexpr std::pair<vid_t, float> StartValues[] = {
    {SV::StartFrequency, 900.0F},
    {SV::StopFrequency, 1000.0F},
    {SV::SpanFrequency, 100.0F},
    {SV::CenterFrequency, 950.0F},
    {SV::ResolutionBandwidth, 1.0F},
    {SV::SweepTime, float(DefaultSweepTimeMs)},
    {SV::AttenuationFactor, float(AutomaticAttenuation)},
};

constexpr int MinSweepTimeMs = 20;
constexpr int MinSweepSteps = 50;
constexpr int MaxSweepSteps = MaxSweepPoints - 1;
constexpr double DefaultNoiseSpread = 5.0;

/// Where the points of a sweep lie, in hertz: steps + 1 of them, spread evenly over the extent.
struct Grid
{
    int steps;
    double extent;

    int pointCount() const { return steps + 1; }
    double offset(int point) const { return point == steps ? extent : extent * point / steps; }
};

/// The points lie @p step apart, unless that gives too few or too many of them.
Grid makeGrid(double span, double step, float wantedSteps)
{
    const int minSteps = boundedInt(MinSweepSteps, wantedSteps, MaxSweepSteps);
    const double steps = std::floor(span / step);
    if (steps > MaxSweepSteps)
        return {MaxSweepSteps, span};
    if (steps > minSteps + 1)
        return {int(steps), steps * step};
    return {minSteps, span};
}

/// The levels: uniform noise, and a triangular signal on top of it. Frequencies are in hertz.
struct Spectrum
{
    double noiseLevel = 0.0;
    double noiseSpread = DefaultNoiseSpread;
    double signalLevel = 0.0;
    double signalFrequency = 0.0;
    double signalHalfWidth = 0.0;

    double levelAt(double frequency) const
    {
        const double noise = noiseLevel + noiseSpread * (2 * QRandomGenerator::global()->generateDouble() - 1);
        const double distance = std::abs(frequency - signalFrequency);
        if (distance >= signalHalfWidth)
            return noise;
        return noise + (1 - distance / signalHalfWidth) * (signalLevel - noiseLevel);
    }
};

} // namespace

class ZPreviewMarviloxDevicePrivate
{
public:
    ZPreviewMarviloxDevicePrivate(ZPreviewMarviloxDevice *q, MarviloxDeviceType type)
        : family(new ZGenericMarviloxDevice(nullptr, q, type, false))
        , timer(new QTimer(q))
    {
        spectrum.noiseLevel = family->zeroLevel();
        timer->setInterval(DefaultSweepTimeMs);
    }

    float value(vid_t vid) const { return values.value(vid, UnknownVariableValue); }

    double bandwidthInHertz(float index) const
    {
        const QList<rbwsetup> rows = family->resolutionBandwidths();
        return rows.value(bandwidthRow(index, rows.size())).frequency.floatValue();
    }

    void applySideEffects(vid_t vid, float value);
    double dropBacklog(int sweepPoints, double start, double stop);

    /// Answers all that depends on the family alone.
    ZGenericMarviloxDevice *const family;
    QTimer *const timer;
    Values values;
    QMap<quint16, QByteArray> files;
    Spectrum spectrum;
    std::deque<ZMeasurementValue> queue;
};

void ZPreviewMarviloxDevicePrivate::applySideEffects(vid_t vid, float value)
{
    switch (vid) {
    case SV::ResolutionBandwidth:
        if (family->type() == MarviloxDeviceType::HFV4)
            values.insert(SV::RBWFrequencySteps, float(bandwidthInHertz(value)));
        break;
    case SV::SweepTime:
        timer->setInterval(boundedInt(MinSweepTimeMs, value, std::numeric_limits<int>::max()));
        break;
    case SV::UsbMeasurementData:
        if (value != 0.0F) {
            timer->start();
        } else {
            timer->stop();
            queue.clear();
        }
        break;
    case SV::UsbResetSweep:
        queue.clear();
        timer->start();
        break;
    default:
        linkRange(values, vid);
    }
}

/// Empties the queue when the reader is more than a sweep behind. Returns the frequency at which the next sweep
/// begins: where the reader has got to, if that is still within the range.
double ZPreviewMarviloxDevicePrivate::dropBacklog(int sweepPoints, double start, double stop)
{
    if (int(queue.size()) <= sweepPoints)
        return start;

    const double oldest = queue.front().frequency.floatValue();
    queue.clear();
    return oldest >= start && oldest < stop ? oldest : start;
}

ZPreviewMarviloxDevice::ZPreviewMarviloxDevice(MarviloxDeviceType type, QObject *parent)
    : ZMarviloxDevice(nullptr, parent)
    , d(std::make_unique<ZPreviewMarviloxDevicePrivate>(this, type))
{
    for (const auto &[vid, value] : StartValues)
        ZPreviewMarviloxDevice::setVariable(vid, value);
    if (type == MarviloxDeviceType::HFV4)
        ZPreviewMarviloxDevice::setVariable(SV::DetectorMode, RmsDetector);
    connect(d->timer, &QTimer::timeout, this, &ZPreviewMarviloxDevice::generateData);
}

ZPreviewMarviloxDevice::~ZPreviewMarviloxDevice() = default;

void ZPreviewMarviloxDevice::setDeviceType(MarviloxDeviceType type)
{
    d->family->setType(type);
    d->files.clear();
    d->values.clear();
    cache()->clear();
}

MarviloxDeviceType ZPreviewMarviloxDevice::currentDeviceType() const
{
    return d->family->type();
}

void ZPreviewMarviloxDevice::setNoiseLevel(double level, double spread)
{
    d->spectrum.noiseLevel = level;
    d->spectrum.noiseSpread = spread;
}

void ZPreviewMarviloxDevice::setSignal(const ZFrequency &frequency, double level, const ZFrequency &width)
{
    d->spectrum.signalFrequency = frequency.floatValue();
    d->spectrum.signalLevel = level;
    d->spectrum.signalHalfWidth = width.floatValue() / 2;
}

void ZPreviewMarviloxDevice::clearSignal()
{
    setSignal({}, 0.0, {});
}

const QMap<QString, vid_t> &ZPreviewMarviloxDevice::variables() const
{
    return d->family->variables();
}

ZFrequency ZPreviewMarviloxDevice::deviceToHz(float value) const
{
    return d->family->deviceToHz(value);
}

float ZPreviewMarviloxDevice::hzToDevice(const ZFrequency &frequency) const
{
    return d->family->hzToDevice(frequency);
}

ZFrequency::Unit ZPreviewMarviloxDevice::frequencyUnit() const
{
    return d->family->frequencyUnit();
}

QList<rbwsetup> ZPreviewMarviloxDevice::resolutionBandwidths() const
{
    return d->family->resolutionBandwidths();
}

QList<rbwsetup> ZPreviewMarviloxDevice::videoBandwidths() const
{
    return d->family->videoBandwidths();
}

QList<attsetup> ZPreviewMarviloxDevice::attenuators() const
{
    return d->family->attenuators();
}

const emu_entry *ZPreviewMarviloxDevice::measureUnit() const
{
    if (!isDeviceType(MarviloxDeviceType::NF))
        return emu_find(ZUnit::Dbm);
    const int sensor = boundedInt(0, d->value(SV::Sensor), std::numeric_limits<int>::max());
    return ZGenericMarviloxDevice::NFsensorIndex2MeasureUnit(sensor);
}

int ZPreviewMarviloxDevice::readData(ZMeasurementValue *values, int maxCount)
{
    const int count = qBound(0, maxCount, int(d->queue.size()));
    std::copy_n(d->queue.begin(), count, values);
    d->queue.erase(d->queue.begin(), d->queue.begin() + count);
    return count;
}

QString ZPreviewMarviloxDevice::broadbandOptionName() const
{
    return featureNumber(ZMarviloxFeature::BroadbandPowermeter);
}

int ZPreviewMarviloxDevice::subRevision() const
{
    return 0;
}

void ZPreviewMarviloxDevice::purge(bool /*rx*/, bool /*tx*/) { }

void ZPreviewMarviloxDevice::resetSweep() { }

void ZPreviewMarviloxDevice::setSweeping(bool enabled)
{
    setVariable(SV::UsbMeasurementData, enabled ? 1.0F : 0.0F);
}

bool ZPreviewMarviloxDevice::isInitialized() const
{
    return true;
}

void ZPreviewMarviloxDevice::deleteFile(quint16 fileId)
{
    const bool existed = d->files.remove(fileId) > 0;
    emit fileDeleteFinished(fileId, existed ? MarviloxFileStatus::Ok : MarviloxFileStatus::NotFound);
}

void ZPreviewMarviloxDevice::readFile(quint16 fileId)
{
    const bool exists = d->files.contains(fileId);
    emit fileReadFinished(fileId, d->files.value(fileId),
                          exists ? MarviloxFileStatus::Ok : MarviloxFileStatus::NotFound);
}

void ZPreviewMarviloxDevice::writeFile(quint16 fileId, const QByteArray &data)
{
    d->files[fileId].append(data);
    emit fileWriteFinished(fileId, MarviloxFileStatus::Ok);
}

double ZPreviewMarviloxDevice::zeroLevel() const
{
    return d->family->zeroLevel();
}

ZFrequency ZPreviewMarviloxDevice::calibratedFrequencyMaximum() const
{
    return d->family->calibratedFrequencyMaximum();
}

QStringList ZPreviewMarviloxDevice::manufacturerInformation() const
{
    // These model texts give each family the widest frequency range that it can have.
    const MarviloxDeviceType type = currentDeviceType();
    const char *highFrequencyModel = type == MarviloxDeviceType::HFV4 ? MakerConstants::Model::WideRange : "HF";
    const QLatin1String model(type == MarviloxDeviceType::NF ? "NF" : highFrequencyModel);
    return {QStringLiteral("Dummy %1 Emulator Device").arg(model),
            QStringLiteral("0"),
            QStringLiteral("00"),
            QStringLiteral("None"),
            QStringLiteral("0.1"),
            QStringLiteral("Today"),
            QStringLiteral("00000"),
            QStringLiteral("Deep Thought"),
            QStringLiteral("Real Dummy")};
}

quint16 ZPreviewMarviloxDevice::features() const
{
    return 0;
}

void ZPreviewMarviloxDevice::getVariable(vid_t vid)
{
    emitVariableRead(vid, d->value(vid));
}

float ZPreviewMarviloxDevice::getVariable(vid_t vid, int /*timeoutMs*/)
{
    const float value = d->value(vid);
    emitVariableRead(vid, value);
    return value;
}

void ZPreviewMarviloxDevice::setVariable(vid_t vid, float value)
{
    d->values.insert(vid, value);
    d->applySideEffects(vid, value);
    emitVariableWritten(vid, value);
}

bool ZPreviewMarviloxDevice::isDeviceType(MarviloxDeviceType type) const
{
    return d->family->isDeviceType(type);
}

ZMarviloxChipInformation ZPreviewMarviloxDevice::chipinfo() const
{
    return d->family->chipinfo();
}

void ZPreviewMarviloxDevice::generateData()
{
    if (d->values.value(SV::UsbMeasurementData, 0.0F) == 0.0F)
        return;

    const double start = cache()->frequency(SV::StartFrequency).floatValue();
    const double stop = cache()->frequency(SV::StopFrequency).floatValue();
    const double span = cache()->frequency(SV::SpanFrequency).floatValue();
    const double step = 2 * d->bandwidthInHertz(cache()->value(SV::ResolutionBandwidth));
    const Grid grid = makeGrid(span, step, cache()->value(SV::SweepFrequencyPoints));

    const double first = d->dropBacklog(grid.pointCount(), start, stop);
    const auto unit = quint8(measureUnit()->id);
    const auto timestamp = quint32(QDateTime::currentSecsSinceEpoch() * 1000);
    for (int i = 0; i < grid.pointCount(); ++i) {
        const double offset = grid.offset(i);
        const double frequency = first + (first + offset >= stop ? offset - span : offset);
        d->queue.emplace_back(d->spectrum.levelAt(frequency), unit, ZFrequency(frequency, ZFrequency::Hz),
                              timestamp + quint32(i));
    }
    emit measurementData();
}

#include "moc_zpreviewmarviloxdevice.cpp"
