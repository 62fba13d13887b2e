#include "benchmarks/numberscan.h"
#include "core/processing/limits/zlimiticnirp.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "data/registry/zdatamanager.h"
#include "report/ztrtdocument.h"
#include "tests/support/scripteddevice.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int PointCount = 1000;
constexpr int SweepMs = 100;
constexpr int SweepBufferMebibytes = 16;

/// Every page type, at the default sizes and options.
constexpr char Template[] = R"(<trt><titlepage><title>Benchmark</title></titlepage>
    <spectrumpage><trace type="max"/><trace type="avg"/><markerpage><marker/></markerpage></spectrumpage>
    <limitpage><limit src="ICNIRP 2010 Population E-Field"><list peaks="10"/></limit></limitpage>
    <waterfallpage/><histogrampage/><daylogpage/>
    <channelpowerpage><options channelprofile="GSM 900"/><trace type="max" enabled="1"/><trace type="avg" enabled="1"/>
    </channelpowerpage><custompage/></trt>)";

/// The pages of Template, and of examples/survey.trt, that draw a picture.
constexpr int PicturePages = 6;

/// Fails \a state where the report lacks a picture, as one of a page that could not be made: the time would be that
/// of a smaller report.
void checkPictures(benchmark::State &state, const QMap<QString, QImage> &images)
{
    if (images.size() != PicturePages)
        state.SkipWithError("pictures were missing from the report");
}

/// TRQ_REPORT_SWEEPS=20000 shows that the peak memory does not grow with the recording.
int sweepCount()
{
    const int chosen = qEnvironmentVariableIntValue("TRQ_REPORT_SWEEPS");
    return chosen > 0 ? chosen : 2000;
}

/// Noise with one tone.
void writeRecording(QFile &file)
{
    ScriptedDevice device;
    ZSweepProcessor processor;
    processor.setDevice(&device);

    ZTdrDocument document;
    document.setOutputDevice(&file);
    document.addSettings(&processor);
    document.startWriter();

    QRandomGenerator random(1);
    const QDateTime start = QDateTime::currentDateTime();
    ScriptedDevice::Levels levels(PointCount);
    for (qint64 i = 0; i < sweepCount(); ++i) {
        for (double &level : levels)
            level = -95.0 + random.bounded(10.0);
        levels[PointCount / 2] = -30.0;
        ZSweep sweep = device.sweepOf(levels);
        sweep.setStartTime(start.addMSecs(i * SweepMs));
        sweep.setStopTime(sweep.startTime().addMSecs(SweepMs));
        document.writeSweep(sweep);
    }
    document.closeWriter();
    document.setOutputDevice(nullptr);
    file.close();
}

/// A fresh recording, ready to be played.
class Replay
{
public:
    Replay()
    {
        writeRecording(m_file);
        m_processor = std::make_unique<ZReplayProcessor>(ZTdrDocument::fromXml(&m_file), nullptr);
        m_processor->setMaxSweepBufferSize(SweepBufferMebibytes);
    }

    ZReplayProcessor *processor() const { return m_processor.get(); }

    /// Fails \a state where the replay stopped before the end: the time would be that of part of the recording.
    void checkEverySweepPlayed(benchmark::State &state) const
    {
        if (m_processor->playedSweepCount() != sweepCount())
            state.SkipWithError("sweeps were lost");
    }

private:
    QObject m_owner;
    QFile m_file{"report.tdr", &m_owner};
    std::unique_ptr<ZReplayProcessor> m_processor;
};

/// The yardstick: the timed replay, with nothing that listens.
void bareReplay(benchmark::State &state)
{
    const Replay replay;
    QEventLoop loop;
    QObject::connect(replay.processor(), &ZReplayProcessor::playbackStopped, &loop, &QEventLoop::quit);
    for ([[maybe_unused]] auto iteration : state) {
        replay.processor()->startPlayback();
        loop.exec();
    }
    replay.checkEverySweepPlayed(state);
}

/// From loading the template to the finished markup and pictures.
void report(benchmark::State &state)
{
    ZDataManager *registry = ZDataManager::instance();
    registry->addInternalLimit(new ZLimitIcnirpPopulation(ZUnit::VoltPerMetre));
    registry->addProfilePath(TestEnvironment::sourcePath("host/data/profiles"), ZProfile::StandardProfile);
    registry->createChannelInfoFromProfiles();

    const Replay replay;
    for ([[maybe_unused]] auto iteration : state) {
        ZTrtDocument document;
        QEventLoop loop;
        QObject::connect(&document, &ZTrtDocument::processingFinished, &loop, &QEventLoop::quit);
        QBuffer file;
        file.setData(Template);
        document.loadTemplateDocument(&file);
        document.processData(replay.processor());
        loop.exec();

        QMap<QString, QImage> images;
        benchmark::DoNotOptimize(document.result(images));
        checkPictures(state, images);
    }
    replay.checkEverySweepPlayed(state);
}

/// examples/survey.tdr made long: its sweeps of 450 points over and over, ten a second, as a recorder writes them.
void writeLongSurvey(QFile &file, int sweeps)
{
    QFile example(TestEnvironment::sourcePath("examples/survey.tdr"));
    if (!example.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QString text = QString::fromUtf8(example.readAll());
    const int firstSweep = text.indexOf(QLatin1String("    <Sweep>"));
    const int afterLast = text.lastIndexOf(QLatin1String("</Sweep>")) + int(strlen("</Sweep>\n"));
    static const QRegularExpression sweepPattern(QStringLiteral("    <Sweep>.*?</Sweep>\n"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression startPattern(QStringLiteral("<StartDate>[^<]*</StartDate>"));
    static const QRegularExpression stopPattern(QStringLiteral("<StopDate>[^<]*</StopDate>"));
    QStringList recorded;
    for (auto match = sweepPattern.globalMatch(text.mid(firstSweep, afterLast - firstSweep)); match.hasNext();)
        recorded << match.next().captured();

    const QDateTime start(QDate(2026, 12, 26), QTime(15, 4, 40));
    const auto stamp = [](const QDateTime &time) { return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    file.write(text.left(firstSweep).toUtf8());
    for (int i = 0; i < sweeps; ++i) {
        const QDateTime begun = start.addMSecs(100LL * i);
        QString sweep = recorded.at(i % recorded.size());
        sweep.replace(startPattern, QStringLiteral("<StartDate>%1</StartDate>").arg(stamp(begun)));
        sweep.replace(stopPattern, QStringLiteral("<StopDate>%1</StopDate>").arg(stamp(begun.addMSecs(100))));
        file.write(sweep.toUtf8());
    }
    // The recorder writes its stop, to the second, once the last sweep has ended.
    static const QRegularExpression stoppedPattern(QStringLiteral("<RecordingStopped>[^<]*</RecordingStopped>"));
    const QString stopped = start.addMSecs(100LL * sweeps).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    file.write(text.mid(afterLast)
                   .replace(stoppedPattern, QStringLiteral("<RecordingStopped>%1</RecordingStopped>").arg(stopped))
                   .toUtf8());
    file.close();
}

constexpr int LongSurveySweeps = 10'000;

/// TRQ_KEEP_SURVEY=long.tdr keeps the long recording there, for trq-report and benchmarks/read-levels.py to be timed
/// against each other.
QString longSurveyPath(const char *scratch)
{
    const QString kept = qEnvironmentVariable("TRQ_KEEP_SURVEY");
    return kept.isEmpty() ? QString::fromLatin1(scratch) : kept;
}

/// The report of examples/survey.trt, every page of it, over 10 000 sweeps of 450 points: what trq-report does
/// between reading its arguments and writing the report.
void surveyReport(benchmark::State &state)
{
    ZDataManager *registry = ZDataManager::instance();
    registry->addInternalLimit(new ZLimitIcnirpPopulation(ZUnit::VoltPerMetre));
    registry->addProfilePath(TestEnvironment::sourcePath("host/data/profiles"), ZProfile::StandardProfile);
    registry->createChannelInfoFromProfiles();

    QObject owner;
    QFile recording(longSurveyPath("survey-long.tdr"), &owner);
    writeLongSurvey(recording, LongSurveySweeps);
    for ([[maybe_unused]] auto iteration : state) {
        ZReplayProcessor replay(ZTdrDocument::fromXml(&recording), nullptr);
        ZTrtDocument document;
        QEventLoop loop;
        QObject::connect(&document, &ZTrtDocument::processingFinished, &loop, &QEventLoop::quit);
        QFile templateFile(TestEnvironment::sourcePath("examples/survey.trt"));
        document.loadTemplateDocument(&templateFile);
        document.processData(&replay);
        loop.exec();

        QMap<QString, QImage> images;
        benchmark::DoNotOptimize(document.result(images));
        checkPictures(state, images);
        if (replay.playedSweepCount() != LongSurveySweeps)
            state.SkipWithError("sweeps were lost");
        recording.close();
    }
    state.SetItemsProcessed(qint64(LongSurveySweeps) * qint64(state.iterations()));
    state.SetBytesProcessed(recording.size() * qint64(state.iterations()));
    if (qEnvironmentVariableIsEmpty("TRQ_KEEP_SURVEY"))
        recording.remove();
}

/// Its yardstick: the numbers of the same bytes, each read with std::from_chars.
void surveyScan(benchmark::State &state)
{
    QObject owner;
    QFile recording(QStringLiteral("survey-scan.tdr"), &owner);
    writeLongSurvey(recording, LongSurveySweeps);
    for ([[maybe_unused]] auto iteration : state)
        state.counters["numbers"] = double(NumberScan::sum(recording, state).numbers);
    state.SetBytesProcessed(recording.size() * qint64(state.iterations()));
    recording.remove();
}

} // namespace

BENCHMARK(bareReplay)->Name("Report/BareReplay")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(report)->Name("Report/AllPages")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(surveyReport)->Name("Report/Survey10000")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(surveyScan)->Name("Report/Survey10000/FromCharsScan")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
