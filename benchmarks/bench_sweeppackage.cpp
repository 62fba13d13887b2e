/*
 * Times a round trip of a sweep through the network format: encoded to lines as the server does,
 * then parsed and merged back as the client does, with a check that no point went missing.
 */
#include "core/network/ztcpprotocols.h"
#include "core/network/ztcpsweep.h"
#include "core/types/zsweep.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

/// From the server's sweep to the bytes on the wire, and from those to the client's points.
void SweepPackage(benchmark::State &state)
{
    const int count = int(state.range(0));
    ZSweep sweep(0, -80.0F, count, ZFrequency(12'345, ZFrequency::Hz), ZFrequency(2400, ZFrequency::MHz));
    sweep.setStartTime(QDateTime::currentDateTime());
    sweep.setStopTime(sweep.startTime());
    for (int i = 0; i < count; ++i)
        sweep[i].value += 20 * std::sin(i);

    for ([[maybe_unused]] auto iteration : state) {
        const QByteArray bytes = ZTcpProtocols::sweepDataBytes(1, sweep, ZTcpPackage::DataVersion, ZFrequency::MHz);
        QList<ZTcpSweep> parts;
        // The last byte is a line end; left in place, it would make split() yield an empty part at
        // the end.
        for (const QByteArray &line : bytes.chopped(1).split(ZTcpPackage::LineEnd))
            parts << ZTcpSweep::parseString(QString::fromLatin1(line));
        if (ZTcpSweep::merge(parts).points().size() != count)
            state.SkipWithError("Points were lost");
    }
    // Counts points rather than sweeps, so that the rates of both sizes compare.
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(SweepPackage)->Arg(1000)->Arg(100'000);
