#include "data/geo/zgeodataprocessor.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

/// Loads a track with one fix a second, and looks each of them up.
void Gpx(benchmark::State &state)
{
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    QByteArray gpx = "<gpx><trk><trkseg>";
    for (int second = 0; second < state.range(0); ++second) {
        gpx += "<trkpt lat='48.123456' lon='11.654321'><ele>520.5</ele><time>"
             + start.addSecs(second).toString(Qt::ISODate).toLatin1() + "</time></trkpt>\n";
    }
    gpx += "</trkseg></trk></gpx>";

    for (auto _ : state) {
        QBuffer buffer(&gpx);
        ZGeoDataProcessor processor;
        if (!processor.loadGpxDocument(&buffer))
            state.SkipWithError("the track was not loaded");
        for (int second = 0; second < state.range(0); ++second)
            benchmark::DoNotOptimize(processor.findWaypoint(start.addSecs(second), start.addSecs(second + 1), 0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// A track is loaded once, into fresh memory. Repeated, only the small one would find its memory already mapped.
BENCHMARK(Gpx)->Iterations(1)->Arg(8640)->Arg(86'400)->Unit(benchmark::kMillisecond);
