/*
 * Plays the device end of the analyser's wire protocol: incoming bytes are cut into whole
 * requests, which act on the login state and on tables of variables and files. Replies leave
 * through send(), while sweeps come from a timer that sets itself again for as long as measuring
 * is on. The base class holds its lock while process() and the timer actions run, so the private
 * methods take none themselves. Since answerSet() reaches the public setVariable() from there,
 * that lock has to be recursive.
 */
#include "tests/support/usb/simulatedanalyser.h"

#include "core/device/zmakerconstants.h"
#include "core/device/zmarviloxprotocol.h"

#include <limits>

using namespace MarviloxProtocol;

namespace {

constexpr int ChunkSize = 192;
constexpr float MinSweepTimeMs = 5;
constexpr float MaxSweepTimeMs = 60'000;
constexpr float MaxSweepPoints = 100'000;

quint32 frequencyField(double value)
{
    return quint32(qBound(0.0, value + 0.5, double(std::numeric_limits<quint32>::max())));
}

} // namespace

// The initialiser of m_signal calls isLowFrequency(), so m_family must stay declared before
// m_signal.
SimulatedAnalyser::SimulatedAnalyser(MarviloxDeviceType family, quint16 features)
    : m_family(family)
    , m_signal([level = isLowFrequency() ? 1e-6F : -80.0F](double) { return level; })
{
    createVariables();
    createFiles(features);
}

void SimulatedAnalyser::createVariables()
{
    for (int i = 0; const device_variable_desc *row = get_vardesc(i); ++i) {
        if (row->existsOn(m_family))
            m_variables.insert(row->id, 0);
    }
    // Refusing this variable is how a low-frequency analyser is recognised.
    if (isLowFrequency())
        m_variables.remove(SV::AntennaGain);
    else
        m_variables.insert(SV::AntennaGain, 0);

    m_variables[SV::ResolutionBandwidth] = isLowFrequency() ? 7 : 1;
    m_variables[SV::SweepTime] = 50;
    m_variables[SV::StartFrequency] = isLowFrequency() ? 1 : 100;
    m_variables[SV::StopFrequency] = isLowFrequency() ? 101 : 500;
    // Both ends must be stored by now, as centre and span are derived from them: 300 and 400 for
    // the high-frequency start values, 51 and 100 for the low-frequency ones.
    linkFrequencies(SV::StartFrequency);
}

void SimulatedAnalyser::createFiles(quint16 features)
{
    // A signal factor of 1, -50 dB up to 6 GHz, and 15 July 2023.
    m_files[MarviloxFile::SignalFactor] = QByteArray::fromHex("0a00");
    m_files[MarviloxFile::Calibration] = QByteArray::fromHex("78ec").repeated(61);
    m_files[MarviloxFile::CalibrationDate] = QByteArray::fromHex("07152320");
    setInformation(features, {"SIM", "1", "30", "-", "1.0", "01.02.2020", "00042", "", ""});
}

FakeChipSetup SimulatedAnalyser::chipSetup(const QString &serial) const
{
    switch (m_family) {
    case MarviloxDeviceType::NF:
        return {MakerConstants::ClassicAnalyserPid, serial, "Marvilox NF"};
    case MarviloxDeviceType::HFV4:
        return {MakerConstants::V4AnalyserPid, serial, "Marvilox HF V4"};
    case MarviloxDeviceType::V5:
        return {MakerConstants::V5AnalyserPid, serial, "Marvilox V5"};
    default:
        return {MakerConstants::ClassicAnalyserPid, serial, "Marvilox HF-D"};
    }
}

void SimulatedAnalyser::setInformation(quint16 features, const QStringList &fields)
{
    QByteArray text = fields.join(';').toUtf8();
    text.append(text.size() % WordSize, '\0');
    // frame() only serialises the feature bits here; mid(1) cuts off the type byte in front of
    // them.
    setFile(MarviloxFile::DeviceInformation, frame(0, features).mid(1) + swapBytePairs(text));
}

std::optional<float> SimulatedAnalyser::variable(vid_t vid) const
{
    const auto guard = lock();
    return m_variables.contains(vid) ? std::optional(m_variables.value(vid)) : std::nullopt;
}

// Only three variables restart the sweep. A new frequency or number of points shows in the next
// sweep anyway, because sweepFrames() reads the variables when the timer fires.
void SimulatedAnalyser::setVariable(vid_t vid, float value)
{
    const auto guard = lock();
    m_variables[vid] = value;
    linkFrequencies(vid);
    if (vid == SV::UsbMeasurementData || vid == SV::UsbResetSweep || vid == SV::SweepTime)
        scheduleSweep();
}

void SimulatedAnalyser::refuseWrites(vid_t vid)
{
    const auto guard = lock();
    m_readOnly.insert(vid);
}

QVector<SimulatedAnalyser::VariableWrite> SimulatedAnalyser::variableWrites() const
{
    const auto guard = lock();
    // Copying element by element gives the caller a buffer of its own, not one shared with the
    // thread that appends to m_writes.
    return {m_writes.begin(), m_writes.end()};
}

std::optional<QByteArray> SimulatedAnalyser::file(quint16 id) const
{
    const auto guard = lock();
    return m_files.contains(id) ? std::optional(m_files.value(id)) : std::nullopt;
}

void SimulatedAnalyser::setFile(quint16 id, const QByteArray &content)
{
    const auto guard = lock();
    // Read replies tell the size of a chunk in words, so the content is padded to whole words.
    m_files[id] = content + QByteArray(content.size() % WordSize, '\0');
}

void SimulatedAnalyser::removeFile(quint16 id)
{
    const auto guard = lock();
    m_files.remove(id);
}

void SimulatedAnalyser::setFileFailure(quint16 id, int status)
{
    const auto guard = lock();
    m_fileFailures[id] = status;
}

void SimulatedAnalyser::setSignal(Signal signal)
{
    const auto guard = lock();
    m_signal = std::move(signal);
}

void SimulatedAnalyser::setSweepPoints(int points)
{
    const auto guard = lock();
    m_sweepPoints = points;
}

bool SimulatedAnalyser::isLoggedIn() const
{
    const auto guard = lock();
    return m_loggedIn;
}

void SimulatedAnalyser::process(QByteArray &input)
{
    // One feed may bring several requests or part of one. An incomplete request stays in the input
    // until later bytes complete it.
    while (!input.isEmpty() && input.size() >= requestLength(input)) {
        const QByteArray request = input.left(requestLength(input));
        input.remove(0, request.size());
        handle(request);
    }
}

void SimulatedAnalyser::handle(const QByteArray &request)
{
    FieldReader fields(request);
    const auto id = fields.next<quint16>();
    switch (quint8(request.front())) {
    case IdentifyRequest:
        // A wrong identification gets no reply and also ends an earlier login.
        m_loggedIn = request == identificationCommand();
        if (m_loggedIn)
            send(identificationReply());
        break;
    case LogoutRequest:
        m_loggedIn = false;
        break;
    case GetVariableRequest:
        answerGet(id);
        break;
    case SetVariableRequest:
        answerSet(id, fields.next<float>());
        break;
    case MaxTransferSizeRequest:
        send(frame(UST_FTMAXSIZE, quint8(ChunkSize / WordSize)));
        break;
    case ReadFileRequest:
        answerRead(id, WordSize * fields.next<quint16>());
        break;
    case WriteFileRequest:
        // The first byte after the id is not content and is dropped.
        answerWrite(id, fields.rest().mid(1));
        break;
    case DeleteFileRequest:
        answerDelete(id);
        break;
    default:
        break;
    }
}

void SimulatedAnalyser::answerGet(vid_t vid)
{
    // For an unknown variable the flag is 1 and the value is 0, the default of QMap::value().
    send(frame(UST_GETSTPRES, quint8(!m_variables.contains(vid)), m_variables.value(vid)));
}

void SimulatedAnalyser::answerSet(vid_t vid, float value)
{
    m_writes.append({vid, value});
    // This has to be decided before setVariable(), which would add a missing variable instead of
    // refusing it.
    const bool refused = !m_variables.contains(vid) || m_readOnly.contains(vid);
    if (!refused)
        setVariable(vid, value);
    send(frame(UST_SETSTPRES, quint8(refused)));
}

// The offset is in bytes. A file of 200 bytes gives 192 at offset 0 and 8 at offset 192; at 200
// the chunk is empty and the answer is NotFound, just as for a missing file.
void SimulatedAnalyser::answerRead(quint16 id, int offset)
{
    const QByteArray chunk = m_files.value(id).mid(offset, ChunkSize);
    if (sendFileStatus(id, chunk.isEmpty() ? MarviloxFileStatus::NotFound : MarviloxFileStatus::Ok))
        send(frame(UST_FTREADDAT, quint8(chunk.size() / WordSize)) + chunk);
}

void SimulatedAnalyser::answerWrite(quint16 id, const QByteArray &chunk)
{
    // Chunks are appended, and the first one creates the file. To replace a file, the host has to
    // delete it first.
    if (sendFileStatus(id, MarviloxFileStatus::Ok))
        m_files[id] += chunk;
}

void SimulatedAnalyser::answerDelete(quint16 id)
{
    if (sendFileStatus(id, m_files.contains(id) ? MarviloxFileStatus::Ok : MarviloxFileStatus::NotFound))
        m_files.remove(id);
}

bool SimulatedAnalyser::sendFileStatus(quint16 id, int status)
{
    // An id without a failure yields 0 here, so this relies on Ok being 0.
    if (const int failure = m_fileFailures.value(id); failure != MarviloxFileStatus::Ok)
        status = failure;
    send(frame(UST_FILESTAT, qint8(status)));
    return status == MarviloxFileStatus::Ok;
}

// The pair that holds the changed variable is the source and the other pair is recomputed. With
// 100 to 500, setting the centre to 400 keeps the span of 400 and gives 200 to 600. It writes to
// the map directly, so it neither calls itself nor restarts a sweep.
void SimulatedAnalyser::linkFrequencies(vid_t changed)
{
    if (changed == SV::StartFrequency || changed == SV::StopFrequency) {
        const float start = m_variables.value(SV::StartFrequency);
        const float stop = m_variables.value(SV::StopFrequency);
        m_variables[SV::CenterFrequency] = (start + stop) / 2;
        m_variables[SV::SpanFrequency] = stop - start;
    } else if (changed == SV::CenterFrequency || changed == SV::SpanFrequency) {
        const float centre = m_variables.value(SV::CenterFrequency);
        const float span = m_variables.value(SV::SpanFrequency);
        m_variables[SV::StartFrequency] = centre - span / 2;
        m_variables[SV::StopFrequency] = centre + span / 2;
    }
}

void SimulatedAnalyser::scheduleSweep()
{
    // Counting up before the check also cancels the pending timer when measuring is switched off.
    const int generation = ++m_sweepGeneration;
    if (m_variables.value(SV::UsbMeasurementData) <= 0)
        return;
    after(int(qBound(MinSweepTimeMs, m_variables.value(SV::SweepTime), MaxSweepTimeMs)), [this, generation] {
        if (generation != m_sweepGeneration)
            return;
        send(sweepFrames());
        scheduleSweep();
    });
}

QByteArray SimulatedAnalyser::sweepFrames()
{
    const double hertzPerUnit = isLowFrequency() ? 1e3 : 1e6;
    const double start = m_variables.value(SV::StartFrequency) * hertzPerUnit;
    const double stop = m_variables.value(SV::StopFrequency) * hertzPerUnit;
    const float askedPoints = m_variables.value(SV::SweepFrequencyPoints);
    // A request for 1 point or fewer falls back to m_sweepPoints.
    const int points = askedPoints > 1 ? int(qMin(askedPoints, MaxSweepPoints)) : m_sweepPoints;

    QByteArray frames;
    for (int i = 0; i < points; ++i) {
        // Both ends are included: 51 points from 100 to 500 MHz lie 8 MHz apart, the second at 108
        // MHz. The qMax avoids a division by zero for a single point, which then sits at the
        // start.
        const double hertz = start + (stop - start) * i / qMax(points - 1, 1);
        // The floor equals the level, which leaves the value without a gain of its own.
        const float level = m_signal(hertz);
        if (isLowFrequency()) {
            const auto sensor = quint16(qMax(m_variables.value(SV::Sensor), 0.0F));
            // Low frequencies travel in tenths of a hertz, so 3 kHz is sent as 30000; high ones go
            // in tens of hertz, so 108 MHz is sent as 10800000.
            frames += frame(UST_PHYFREQDAT, ++m_timestamp, sensor, frequencyField(hertz * 10), level, level);
        } else {
            frames += frame(UST_AMPFREQDAT, ++m_timestamp, frequencyField(hertz / 10), level, level);
        }
    }
    return frames;
}
