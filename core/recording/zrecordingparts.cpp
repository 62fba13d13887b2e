#include "core/recording/zrecordingparts.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

/// The tables that a file's head names, each with the words that tell of a change of it.
const struct
{
    const ZCalibrationData &(ZSweepProcessor::*get)() const;
    const char *name;
} HeadTables[] = {
    {&ZSweepProcessor::antenna, "the antenna table"},
    {&ZSweepProcessor::cable, "the cable table"},
    {&ZSweepProcessor::preamlifier, "the preamplifier table"},
    {&ZSweepProcessor::attenuator, "the attenuator table"},
    {&ZSweepProcessor::probe, "the probe table"},
};

/// The settings that shape what is measured, besides the range and the resolution, which the processor tells of once
/// the range is whole again. The others, such as the display's, leave the sweeps as they are.
constexpr vid_t MeasuringSettings[] = {SV::VideoBandwidth, SV::SweepTime,           SV::AttenuationFactor,
                                       SV::DetectorMode,   SV::AntennaType,         SV::CableType,
                                       SV::Preamplifier,   SV::SweepFrequencyPoints};

bool sameOffset(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

ZRecordingParts::ZRecordingParts(QObject *parent)
    : QObject(parent)
{
}

void ZRecordingParts::setProcessor(ZSweepProcessor *processor)
{
    m_processorConnections.clear();
    m_processor = processor;
    beginPart();
    if (!processor)
        return;
    m_processorConnections
        << connect(processor, &ZSweepProcessor::sweepFinished, this, [this] { ++m_partSweeps; })
        << connect(processor, &ZSweepProcessor::boundaryChanged, this, &ZRecordingParts::checkSettings)
        << connect(processor, &ZSweepProcessor::correctionChanged, this, &ZRecordingParts::checkCorrections)
        << connect(processor, &ZSweepProcessor::peakSuppressionChanged, this, &ZRecordingParts::checkCorrections);
    if (processor->device()) {
        m_processorConnections << connect(processor->device(), &ZMarviloxDevice::variableWritten, this,
                                          &ZRecordingParts::checkWritten)
                               << connect(processor->device(), &ZMarviloxDevice::initializationFinished, this,
                                          &ZRecordingParts::checkAnnounced);
    }
}

void ZRecordingParts::beginPart()
{
    m_partSweeps = 0;
    m_partSettings = currentSettings();
    m_partCorrections = currentCorrections();
    m_partValues.clear();
    const ZMarviloxDevice *device = m_processor ? m_processor->device() : nullptr;
    m_partAnalyser = device ? device->manufacturerInformation() : QStringList();
    if (!device || !device->cache())
        return;
    for (const vid_t vid : device->variables()) {
        if (device->cache()->hasValue(vid))
            m_partValues.insert(vid, device->cache()->value(vid));
    }
    m_knownValues.insert(m_partValues);
}

void ZRecordingParts::checkWritten(vid_t vid, float value)
{
    if (std::find(std::begin(MeasuringSettings), std::end(MeasuringSettings), vid) == std::end(MeasuringSettings))
        return;
    if (const QString name = changedSetting(vid, value); !name.isEmpty())
        emit settingsChanged(m_partSweeps > 0, name);
}

/// A device tells all its settings once it is ready, and a server's client whenever it has logged in again, as after
/// the connection was lost: meanwhile another client may have changed them, or the server may have started again
/// with its own, and the sweeps from then on were measured with those.
void ZRecordingParts::checkAnnounced()
{
    const ZMarviloxDevice *device = m_processor ? m_processor->device() : nullptr;
    const ZMarviloxVariablesCache *cache = m_processor ? m_processor->cache() : nullptr;
    if (!device || !cache)
        return;
    // A server started again with another analyser of the family, whose serial number the head would not name.
    if (const QStringList analyser = device->manufacturerInformation();
        !m_partAnalyser.isEmpty() && !analyser.isEmpty() && analyser != m_partAnalyser) {
        emit settingsChanged(m_partSweeps > 0, QStringLiteral("the analyser"));
        return;
    }
    for (const vid_t vid : MeasuringSettings) {
        if (!cache->hasValue(vid))
            continue;
        if (const QString name = changedSetting(vid, cache->value(vid)); !name.isEmpty()) {
            // The new file names every setting as it is now.
            emit settingsChanged(m_partSweeps > 0, name);
            return;
        }
    }
}

QString ZRecordingParts::changedSetting(vid_t vid, float value)
{
    const auto head = m_partValues.constFind(vid);
    if (head != m_partValues.constEnd() && *head == value)
        return {};
    // A setting that the head does not name, written with the value that it had before, has not changed: so a server
    // announces its settings anew after another client has changed the range.
    const auto known = m_knownValues.constFind(vid);
    const bool unchanged = head == m_partValues.constEnd() && known != m_knownValues.constEnd() && *known == value;
    m_knownValues.insert(vid, value);
    if (unchanged)
        return {};
    const ZMarviloxDevice *device = m_processor ? m_processor->device() : nullptr;
    if (!device || !device->variables().values().contains(vid))
        return {};
    return device->variables().key(vid);
}

/// What a file's head names of the settings that shape its sweeps; unknown ones are empty.
ZRecordingParts::Settings ZRecordingParts::currentSettings() const
{
    Settings settings;
    const ZMarviloxVariablesCache *cache = m_processor ? m_processor->cache() : nullptr;
    if (!cache)
        return settings;
    const vid_t shaping[] = {SV::StartFrequency, SV::StopFrequency, SV::ResolutionBandwidth};
    static_assert(std::size(shaping) == std::tuple_size_v<Settings>);
    for (size_t i = 0; i < settings.size(); ++i) {
        if (cache->hasValue(shaping[i]))
            settings[i] = cache->value(shaping[i]);
    }
    return settings;
}

ZRecordingParts::Corrections ZRecordingParts::currentCorrections() const
{
    Corrections corrections;
    static_assert(std::size(HeadTables) == std::tuple_size_v<decltype(corrections.labels)>);
    if (!m_processor)
        return corrections;
    for (size_t i = 0; i < corrections.labels.size(); ++i)
        corrections.labels[i] = (m_processor->*HeadTables[i].get)().label();
    corrections.manualOffset = m_processor->manualCalibration();
    corrections.levelCalibration = m_processor->appliedLevelCalibrationName();
    corrections.peakSuppression = m_processor->peakSuppression();
    return corrections;
}

/// A replay corrects every sweep of a file by the tables and the offset that its head names, and suppresses its spurs
/// by the mode that the head names, so sweeps measured through others would be shown with a correction that they were
/// never measured through.
void ZRecordingParts::checkCorrections()
{
    const Corrections now = currentCorrections();
    for (size_t i = 0; i < now.labels.size(); ++i) {
        if (now.labels[i] != m_partCorrections.labels[i]) {
            emit settingsChanged(m_partSweeps > 0, QLatin1String(HeadTables[i].name));
            return;
        }
    }
    if (!sameOffset(now.manualOffset, m_partCorrections.manualOffset))
        emit settingsChanged(m_partSweeps > 0, QStringLiteral("the manual calibration"));
    else if (now.levelCalibration != m_partCorrections.levelCalibration)
        emit settingsChanged(m_partSweeps > 0, QStringLiteral("the level calibration"));
    else if (now.peakSuppression != m_partCorrections.peakSuppression)
        emit settingsChanged(m_partSweeps > 0, QStringLiteral("the peak suppression"));
}

void ZRecordingParts::checkSettings()
{
    // A setting that is not known again yet may have changed.
    const Settings now = currentSettings();
    const bool allKnown = std::all_of(now.begin(), now.end(), [](const auto &value) { return value.has_value(); });
    if (!allKnown || now != m_partSettings)
        emit settingsChanged(m_partSweeps > 0);
}

QString ZRecordingParts::partPath(const QString &firstPath, int *part)
{
    const QFileInfo first(firstPath);
    const QString stem = first.path() + QLatin1Char('/') + first.completeBaseName();
    const QString suffix = first.suffix().isEmpty() ? QString() : QLatin1Char('.') + first.suffix();
    const auto pathOf = [&](int number) {
        return QStringLiteral("%1-%2%3").arg(stem, QString::number(number), suffix);
    };
    while (QFileInfo::exists(pathOf(*part)))
        ++*part;
    return pathOf(*part);
}

QString ZRecordingParts::unusedPath(const QString &path)
{
    constexpr int FirstLaterPart = 2;
    int part = FirstLaterPart;
    return QFileInfo::exists(path) ? partPath(path, &part) : path;
}

#include "moc_zrecordingparts.cpp"
