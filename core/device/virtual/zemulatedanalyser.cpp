#include "core/device/virtual/zemulatedanalyser_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/device/zbandwidthtables.h"

#include <QRandomGenerator>
#include <QTime>

#include <cmath>
#include <limits>

using namespace MarviloxProtocol;
using namespace ZSimulatedSettings;

namespace {

constexpr quint8 ChunkWords = 96;

constexpr int CalibrationWords = 100;
constexpr char CalibrationWord[] = "\x78\xEC"; // -50 dB
constexpr char DeviceInformation[] = "EMULATOR;1;1;-;0.1;18.06.2013;00001;;;";

constexpr float DefaultSweepTimeMs = 100;
constexpr float RmsDetector = 0.0F;
constexpr int MinSweepTimeMs = 50;
constexpr int MinSweepPoints = 51;
constexpr int MaxAutomaticSweepPoints = 1000;
/// Longer sweeps are spaced out to this rate, lest their values pile up faster than any reader takes them.
constexpr int MaxPointsPerMs = MaxAutomaticSweepPoints / MinSweepTimeMs;

constexpr double FrameUnitsPerMHz = 100'000;
constexpr double LowestLevel = -82.0;
constexpr double LevelRange = 4.0;

ZEmulatedAnalyser::Answer replyWith(const QByteArray &reply)
{
    return {0, reply, ZFtdiError::NoError};
}

ZEmulatedAnalyser::Answer reject(ZFtdiError::Code error)
{
    return {0, {}, error};
}

ZEmulatedAnalyser::Answer rejectVariable(vid_t vid)
{
    qCDebug(lcDevice, "invalid vid: %02x", vid);
    return reject(ZFtdiError::InvalidParameter);
}

QByteArray fileStatus(MarviloxFileStatus::Code status)
{
    return frame(UST_FILESTAT, qint8(status));
}

quint32 toFrameFrequency(double megahertz)
{
    const double units = std::round(megahertz * FrameUnitsPerMHz);
    return units > 0 ? quint32(qMin<double>(units, std::numeric_limits<quint32>::max())) : 0;
}

} // namespace

ZEmulatedAnalyser::ZEmulatedAnalyser()
    : m_variables{{SV::StartFrequency, 100.0F},
                  {SV::StopFrequency, 500.0F},
                  {SV::CenterFrequency, 300.0F},
                  {SV::SpanFrequency, 400.0F},
                  {SV::ResolutionBandwidth, 1.0F},
                  {SV::VideoBandwidth, 1.0F},
                  // What it measures with is reported as set, as an analyser does.
                  {SV::SweepTime, DefaultSweepTimeMs},
                  {SV::AttenuationFactor, float(AutomaticAttenuation)},
                  {SV::DetectorMode, RmsDetector}}
{
    const QByteArray noFeatures(WordSize, '\0');
    m_files.insert(MarviloxFile::Calibration, QByteArray(CalibrationWord).repeated(CalibrationWords));
    m_files.insert(MarviloxFile::DeviceInformation, swapBytePairs(noFeatures + DeviceInformation));
}

ZEmulatedAnalyser::Answer ZEmulatedAnalyser::serve(const QByteArray &bytes)
{
    const int length = requestLength(bytes);
    if (length > bytes.size())
        return reject(ZFtdiError::InvalidArguments);

    Answer answer = execute(bytes.left(length));
    answer.length = length;
    return answer;
}

ZEmulatedAnalyser::Answer ZEmulatedAnalyser::execute(const QByteArray &request)
{
    const FieldReader fields(request);
    switch (quint8(request.front())) {
    case NopRequest:
    case LogoutRequest:
        return {};
    case IdentifyRequest:
        if (request != identificationCommand())
            return reject(ZFtdiError::InvalidArguments);
        return replyWith(identificationReply());
    case ReadFileRequest:
        return replyWith(readFile(fields));
    case WriteFileRequest:
        return replyWith(writeFile(fields));
    case DeleteFileRequest:
        return replyWith(deleteFile(fields));
    case MaxTransferSizeRequest:
        return replyWith(frame(UST_FTMAXSIZE, ChunkWords));
    case GetVariableRequest:
        return getVariable(fields);
    case SetVariableRequest:
        return setVariable(fields);
    default:
        return reject(ZFtdiError::OtherError);
    }
}

ZEmulatedAnalyser::Answer ZEmulatedAnalyser::getVariable(FieldReader fields) const
{
    const auto vid = fields.next<vid_t>();
    if (vid == 0)
        return rejectVariable(vid);
    return replyWith(frame(EMUL_GETVAR, StatusOk, vid, m_variables.value(vid, UnknownVariableValue)));
}

ZEmulatedAnalyser::Answer ZEmulatedAnalyser::setVariable(FieldReader fields)
{
    const auto vid = fields.next<vid_t>();
    const auto value = fields.next<float>();
    if (vid == 0)
        return rejectVariable(vid);

    if (vid != SV::UsbResetSweep) {
        m_variables.insert(vid, value);
        linkRange(m_variables, vid);
    }
    return replyWith(frame(EMUL_SETVAR, StatusOk, vid, value));
}

QByteArray ZEmulatedAnalyser::readFile(FieldReader fields) const
{
    const QByteArray file = m_files.value(fields.next<quint16>());
    if (file.isEmpty())
        return fileStatus(MarviloxFileStatus::NotFound);

    const QByteArray chunk = file.mid(WordSize * fields.next<quint16>(), WordSize * ChunkWords);
    return fileStatus(MarviloxFileStatus::Ok) + frame(UST_FTREADDAT, quint8(chunk.size() / WordSize)) + chunk;
}

QByteArray ZEmulatedAnalyser::writeFile(FieldReader fields)
{
    const auto fileId = fields.next<quint16>();
    fields.next<quint8>(); // The word count has already told the length of the request.
    m_files[fileId].append(fields.rest());
    qCDebug(lcDevice, "file write");
    return fileStatus(MarviloxFileStatus::Ok);
}

QByteArray ZEmulatedAnalyser::deleteFile(FieldReader fields)
{
    const bool existed = m_files.remove(fields.next<quint16>()) > 0;
    qCDebug(lcDevice, "file delete");
    return fileStatus(existed ? MarviloxFileStatus::Ok : MarviloxFileStatus::NotFound);
}

bool ZEmulatedAnalyser::isMeasuring() const
{
    return m_variables.value(SV::UsbMeasurementData) > 0;
}

int ZEmulatedAnalyser::sweepIntervalMs() const
{
    const int shortest = qMax(MinSweepTimeMs, m_lastSweepPoints / MaxPointsPerMs);
    return boundedInt(shortest, m_variables.value(SV::SweepTime, DefaultSweepTimeMs), std::numeric_limits<int>::max());
}

int ZEmulatedAnalyser::sweepPoints() const
{
    const int row = bandwidthRow(m_variables.value(SV::ResolutionBandwidth), int(HF_RBW_TABLE.size()));
    const ZFrequency span(m_variables.value(SV::SpanFrequency), ZFrequency::MHz);
    const double bandwidths = span / HF_RBW_TABLE.at(row).frequency;
    const int automatic = boundedInt(MinSweepPoints, bandwidths, MaxAutomaticSweepPoints);
    return boundedInt(automatic, m_variables.value(SV::SweepFrequencyPoints), MaxSweepPoints);
}

QByteArray ZEmulatedAnalyser::sweep()
{
    const double start = m_variables.value(SV::StartFrequency);
    const double span = m_variables.value(SV::StopFrequency) - start;
    const int points = sweepPoints();
    const auto time = quint32(QTime::currentTime().msecsSinceStartOfDay());
    m_lastSweepPoints = points;

    QByteArray frames;
    for (int i = 0; i < points; ++i) {
        const auto level = float(LowestLevel + QRandomGenerator::global()->bounded(LevelRange));
        frames += frame(UST_AMPFREQDAT, time, toFrameFrequency(start + span * i / (points - 1)), level, level);
    }
    return frames;
}
