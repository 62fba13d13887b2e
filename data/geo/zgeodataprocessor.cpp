// Collecting sweeps and fixes from recordings and GPS loggers.

#include "data/geo/zgeodataprocessor.h"

#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/zmarviloxdevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/types/zsettings.h"
#include "core/types/zstoragelocation.h"
#include "core/util/zconnectiongroup.h"
#include "data/geo/geotexts_p.h"
#include "data/geo/zgeodataprocessor_p.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace {

constexpr char SuppressionFileKey[] = "SweepProcessor/PeakSuppressionFile";
constexpr char SuppressCustomKey[] = "SweepProcessor/PeakSuppressionCustom";
constexpr char SuppressNFKey[] = "SweepProcessor/PeakSuppressionNF";
constexpr char Suppress20MHzKey[] = "SweepProcessor/PeakSuppression20";
constexpr char Suppress10MHzKey[] = "SweepProcessor/PeakSuppression10";

constexpr int NoStoredFile = -1;

ZSweepProcessor::PeakSuppressionMode configuredSuppression(bool lowFrequency)
{
    const auto isOn = [](const char *key) { return ZSettings::value(key, false).toBool(); };
    if (isOn(SuppressCustomKey))
        return ZSweepProcessor::SuppressCustomPeaks;
    if (lowFrequency)
        return isOn(SuppressNFKey) ? ZSweepProcessor::SuppressNFPeaks : ZSweepProcessor::SuppressionDisabled;
    if (isOn(Suppress20MHzKey))
        return ZSweepProcessor::Suppress20MHzPeaks;
    return isOn(Suppress10MHzKey) ? ZSweepProcessor::Suppress10MHzPeaks : ZSweepProcessor::SuppressionDisabled;
}

void applySuppressionSettings(ZSweepProcessor &processor)
{
    if (const QString name = ZSettings::value(SuppressionFileKey).toString(); !name.isEmpty())
        processor.setPeakSuppression(ZStorageLocation::dataFilename(name, true), true);
    processor.setPeakSuppression(configuredSuppression(processor.device()->isDeviceType(MarviloxDeviceType::NF)));
}

ZGeoData fromLoggerForm(ZGeoData record)
{
    record.latitude = float(ZGeoData::convertNmeaLatLonToDecimal(record.latitude));
    record.longitude = float(ZGeoData::convertNmeaLatLonToDecimal(record.longitude));
    GeoTexts::ensureDescription(record);
    return record;
}

/// A logger marks the position of a void fix, or of one before it has any, as not valid. On the map it would lie at 0°,
/// or where an earlier fix was. A record that comes without flags, as from a recording, counts as valid. A position
/// that no place has, as a sentence garbled on its way gives one, is none either, and neither is 0° N 0° E, where a
/// replay plays a sweep that was recorded without a position.
bool hasValidPosition(const ZGeoData &record)
{
    return !record.isVoidFix() && record.hasPosition()
        && ZGeoData::isNmeaCoordinate(record.latitude, ZGeoData::MaxLatitude)
        && ZGeoData::isNmeaCoordinate(record.longitude, ZGeoData::MaxLongitude);
}

/// Whether a @p sentence, as a logger delivers it, carries a checksum that its bytes do not give.
bool hasWrongChecksum(QByteArray sentence)
{
    sentence = sentence.trimmed().replace(' ', "");
    return sentence.startsWith('$') && sentence.contains('*')
        && !ZGpsLoggerDevice::validateNMEAchecksum(sentence.mid(1));
}

/// Each of these calls can run the event loop, and so delete the logger.
bool startDelivery(const QPointer<ZGpsLoggerDevice> &logger, int fileId)
{
    if (!logger->init())
        return false;
    if (logger && fileId > 0)
        logger->loadFile(fileId);
    if (logger && logger->ioIsFile())
        logger->setStreaming(true);
    return true;
}

} // namespace

ZGeoDataProcessor::ZGeoDataProcessor(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<ZGeoDataProcessorPrivate>())
{
    d->idleTimer.setSingleShot(true);
    connect(&d->idleTimer, &QTimer::timeout, this, &ZGeoDataProcessor::finishNmeaProcessing);
}

ZGeoDataProcessor::~ZGeoDataProcessor() = default;

bool ZGeoDataProcessor::processTdrData(ZTdrDocument *document)
{
    if (!document || document->sweepCount() < 1)
        return false;

    auto *replay = new ZReplayProcessor(document, this);
    applySuppressionSettings(*replay);
    connect(replay, &ZSweepProcessor::gpsData, this, &ZGeoDataProcessor::addNmeaRecord);
    connect(replay, &ZSweepProcessor::sweepFinished, this, &ZGeoDataProcessor::addSweep);
    connect(replay, &ZReplayProcessor::playbackStopped, this, &ZGeoDataProcessor::tdrFinished);
    replay->startPlayback();
    return true;
}

bool ZGeoDataProcessor::loadStoredNmeaContent(const QString &fileName, int interval)
{
    return loadStoredNmeaContent(new ZGpsLoggerDevice(this, new QFile(fileName)), NoStoredFile, interval);
}

bool ZGeoDataProcessor::loadStoredNmeaContent(ZGpsLoggerDevice *logger, int fileId, int interval)
{
    if (!logger)
        return false;

    const QPointer<ZGeoDataProcessor> self = this;
    const QPointer<ZGpsLoggerDevice> source = logger;
    ZConnectionGroup records;
    d->garbledFixes = 0;
    d->sentenceGarbled = false;
    // Each sentence is announced before the record that it completes.
    records << connect(logger, &ZGpsLoggerDevice::sentenceTransmitted, this,
                       [this](const QByteArray &sentence, bool fromDevice) {
                           if (fromDevice)
                               d->sentenceGarbled = hasWrongChecksum(sentence);
                       });
    records << connect(logger, &ZGpsLoggerDevice::gpsRecordRead, this, &ZGeoDataProcessor::addNmeaRecord);

    if (!startDelivery(source, fileId) || !self) {
        if (self && source && source->parent() == this)
            source->deleteLater();
        return false;
    }

    QEventLoop loop;
    connect(this, &ZGeoDataProcessor::nmeaProcessingFinished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    d->idleTimer.start(std::max(interval, 0));
    loop.exec();
    return !self.isNull();
}

bool ZGeoDataProcessor::hasGeoData() const
{
    return !d->waypoints.isEmpty();
}

int ZGeoDataProcessor::garbledFixCount() const
{
    return d->garbledFixes;
}

int ZGeoDataProcessor::sweepCount() const
{
    return int(d->sweeps.size());
}

void ZGeoDataProcessor::addNmeaRecord(const ZGeoData &record)
{
    if (d->idleTimer.isActive())
        d->idleTimer.start();
    if (!hasValidPosition(record)) {
        if (d->sentenceGarbled && record.isVoidFix())
            ++d->garbledFixes;
        return;
    }
    d->waypoints.insert(fromLoggerForm(record));
    emit nmeaRecordProcessed();
}

void ZGeoDataProcessor::addSweep(ZSweep &sweep)
{
    if (const ZGeoData position = sweep.geoData(); !position.isEmpty())
        sweep.setGeoData(fromLoggerForm(position));
    emit sweepLoaded(sweep);
    d->sweeps.append(sweep);
}

void ZGeoDataProcessor::finishNmeaProcessing()
{
    d->idleTimer.stop();
    const QList<ZGpsLoggerDevice *> loggers = findChildren<ZGpsLoggerDevice *>();
    for (ZGpsLoggerDevice *logger : loggers)
        logger->deleteLater();
    emit nmeaProcessingFinished();
}

void ZGeoDataProcessor::tdrFinished(bool status)
{
    emit tdrProcessingFinished(status);
}

#include "moc_zgeodataprocessor.cpp"
