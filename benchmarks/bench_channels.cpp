#include "data/channels/zchannelinfo.h"

#include <QDomDocument>

#include <benchmark/benchmark.h>

namespace {

/// Parses, expands and stacks a plan of that many ranges, each with a mirror and ten channels.
void ChannelPlan(benchmark::State &state)
{
    QString xml = "<Range>";
    for (int i = 1; i <= state.range(0); ++i) {
        xml += QString("<Range label='%1'><begin>%1</begin><end>%2</end><mirror>100 GHz</mirror>"
                       "<channels width='100 kHz' count='10'/></Range>")
                   .arg(i)
                   .arg(i + 1);
    }
    xml += "</Range>";

    for (auto _ : state) {
        QDomDocument document;
        document.setContent(xml);
        const QDomElement plan = document.documentElement();
        ZChannelInfo root;
        ZChannelInfo::processXmlElement(&plan, &root, true, true, true);
        benchmark::DoNotOptimize(root.stackedChannels());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ChannelPlan)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
