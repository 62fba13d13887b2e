#include "benchmarks/numberscan.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"

#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

#ifdef Q_OS_LINUX
#include <malloc.h>
#endif

namespace {

constexpr int PointCount = 1000;
constexpr qint64 Megabyte = 1'000'000;

/// Noise from 900 to 999.9 MHz, with all six digits in use.
ZSweep makeSweep()
{
    QRandomGenerator random(1);
    ZSweep sweep;
    for (int i = 0; i < PointCount; ++i) {
        sweep.append(ZMeasurementValue(-95.0 + random.bounded(10.0), ZUnit::Dbm,
                                       ZFrequency(900'000 + 100 * i, ZFrequency::kHz)));
    }
    sweep.setStartTime(QDateTime::currentDateTime());
    sweep.setStopTime(sweep.startTime().addMSecs(100));
    return sweep;
}

/// Returns the number of sweeps written.
int writeRecording(QFile &file, qint64 size)
{
    ZReplayDevice device("ZHFMarviloxDevice", {{"StartFrequency", 900}, {"StopFrequency", 1000}}, 0, {}, {});
    ZSweepProcessor processor;
    processor.setDevice(&device);
    const ZSweep sweep = makeSweep();

    ZTdrDocument document;
    document.setOutputDevice(&file);
    document.addSettings(&processor);
    document.startWriter();
    int written = 0;
    for (; file.pos() < size && !document.hasWriteError(); ++written)
        document.writeSweep(sweep);
    document.closeWriter();
    document.setOutputDevice(nullptr);
    file.close();
    return written;
}

/// The yardstick for writing.
void numberToText(benchmark::State &state)
{
    const ZSweep sweep = makeSweep();
    for ([[maybe_unused]] auto iteration : state) {
        for (const ZMeasurementValue &point : sweep)
            benchmark::DoNotOptimize(QString::number(point.value));
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}

/// Into a real file, flushed after each sweep.
void writeSweeps(benchmark::State &state)
{
    const ZSweep sweep = makeSweep();
    ZTdrDocument document;
    // A file that cannot be opened or written would leave the time of formatting alone.
    if (!document.setOutputDevice(new QFile("write.tdr"))) {
        state.SkipWithError("the recording could not be opened");
        return;
    }
    document.startWriter();
    for ([[maybe_unused]] auto iteration : state)
        document.writeSweep(sweep);
    if (document.hasWriteError())
        state.SkipWithError("the sweeps could not be written");
    state.SetItemsProcessed(state.iterations() * PointCount);
}

/// The yardstick for reading.
void splitAndConvert(benchmark::State &state)
{
    const ZSweep sweep = makeSweep();
    QString text;
    for (const ZMeasurementValue &point : sweep)
        text += QString::number(point.value) + "; ";
    for ([[maybe_unused]] auto iteration : state) {
        for (const QString &item : text.split("; ", Qt::SkipEmptyParts))
            benchmark::DoNotOptimize(item.toDouble());
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}

/// Opens a file of so many megabytes and goes through its sweeps.
void readThrough(benchmark::State &state)
{
    QObject owner;
    QFile file("read.tdr", &owner);
    const int written = writeRecording(file, state.range(0) * Megabyte);

    qint64 values = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const std::unique_ptr<ZTdrDocument> document(ZTdrDocument::fromXml(&file, false));
        for (int i = 0; i < document->sweepCount(); ++i)
            values += document->sweepAt(i).size();
        file.close();
        if (document->sweepCount() != written)
            state.SkipWithError("sweeps were lost");
    }
    state.SetItemsProcessed(values);
}

#ifdef Q_OS_LINUX
/// Lets peakMemory() start again from what is resident now, so that the benchmarks run before do not count. What
/// they freed is handed back first: the allocator keeps it mapped, and a large track leaves 150 MB so.
void resetPeakMemory()
{
    malloc_trim(0);
    QFile control("/proc/self/clear_refs");
    if (control.open(QIODevice::WriteOnly))
        control.write("5");
}

double peakMemory()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() * 1024;
    }
    return 0;
}
#else
/// Elsewhere the peak is that of the whole process, so run TdrPlay alone.
void resetPeakMemory() { }

double peakMemory()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
#ifdef Q_OS_MACOS
    return double(usage.ru_maxrss);
#else
    return double(usage.ru_maxrss) * 1024;
#endif
}
#endif

/// TRQ_PLAY_MEGABYTES=1000 shows that the peak does not grow with the file. It takes a minute.
int playedMegabytes()
{
    const int chosen = qEnvironmentVariableIntValue("TRQ_PLAY_MEGABYTES");
    return chosen > 0 ? chosen : 100;
}

/// Replays a file of so many megabytes. The peak counts from the start of this benchmark.
void play(benchmark::State &state)
{
    resetPeakMemory();
    QObject owner;
    QFile file("play.tdr", &owner);
    const int written = writeRecording(file, state.range(0) * Megabyte);
    const qint64 bytes = file.size();

    for ([[maybe_unused]] auto iteration : state) {
        ZReplayProcessor replay(ZTdrDocument::fromXml(&file, false), nullptr, true);
        replay.processSweeps();
        state.SetItemsProcessed(qint64(replay.currentSweepGroupCount()) * PointCount);
        // A replay that stopped early would give the MB/s of the bytes that it never read.
        if (replay.playedSweepCount() != written)
            state.SkipWithError("sweeps were lost");
    }
    state.SetBytesProcessed(bytes * qint64(state.iterations()));
    state.counters["peak_bytes"] = peakMemory();
    file.remove();
}

/// The yardstick for reading a recording: the same bytes as TdrPlay, each number read with std::from_chars.
void scanNumbers(benchmark::State &state)
{
    QObject owner;
    QFile file("scan.tdr", &owner);
    writeRecording(file, state.range(0) * Megabyte);
    for ([[maybe_unused]] auto iteration : state)
        state.counters["numbers"] = double(NumberScan::sum(file, state).numbers);
    state.SetBytesProcessed(file.size() * qint64(state.iterations()));
    file.remove();
}

} // namespace

BENCHMARK(numberToText)->Name("TdrWrite/QStringNumber");
BENCHMARK(writeSweeps)->Name("TdrWrite/File")->Iterations(2000);
BENCHMARK(splitAndConvert)->Name("TdrRead/SplitToDouble");
// A stream is read ahead on a thread of its own, so the rates of these are of the time on the clock, not of the time
// that the benchmark's thread was busy.
BENCHMARK(readThrough)->Name("TdrRead/Whole")->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readThrough)->Name("TdrRead/Stream")->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(play)->Name("TdrPlay")->Arg(playedMegabytes())->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(scanNumbers)
    ->Name("TdrPlay/FromCharsScan")
    ->Arg(playedMegabytes())
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
