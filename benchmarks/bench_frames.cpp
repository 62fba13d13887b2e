#include "core/device/engine/zframecutter.h"
#include "core/device/engine/zmarviloxevents.h"
#include "core/device/zmarviloxfamilies.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>

namespace {

/// What 921600 baud carry, at ten bits a byte and 17 bytes a frame.
constexpr double LinkFramesPerSecond = 921'600 / 10.0 / 17;

constexpr int FrameCount = 10'000;

/// From the bytes of the link, in pieces of the given size, through the event queue to the values
/// that a reader of the device takes.
void Frames(benchmark::State &state)
{
    QByteArray stream;
    for (quint32 i = 0; i < FrameCount; ++i)
        stream += MarviloxProtocol::frame(MarviloxProtocol::UST_AMPFREQDAT, i, 10'000'000 + i, -100.0F, -80.0F);
    const int pieceSize = int(state.range(0));

    ZHFV4MarviloxDevice device(nullptr);
    std::array<ZMeasurementValue, 100> values;
    qint64 taken = 0;
    QObject::connect(&device, &ZMarviloxDevice::measurementData, &device,
                     [&] { taken += device.readData(values.data(), int(values.size())); });

    ZFrameCutter cutter;
    for ([[maybe_unused]] auto iteration : state) {
        for (int offset = 0; offset < stream.size(); offset += pieceSize) {
            cutter.append(stream.mid(offset, pieceSize));
            postFrameEvents(cutter, &device);
            QCoreApplication::sendPostedEvents();
        }
    }

    if (taken != state.iterations() * FrameCount)
        state.SkipWithError("Values were lost");
    state.SetItemsProcessed(taken);
    state.counters["times_link_rate"] =
        benchmark::Counter(double(taken) / LinkFramesPerSecond, benchmark::Counter::kIsRate);
}

} // namespace

// One millisecond of the link, and a full USB transfer.
BENCHMARK(Frames)->Arg(92)->Arg(8192);
