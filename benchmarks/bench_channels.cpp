#include "data/channels/zchannelinfo.h"

#include <QDomDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int ChannelsPerRange = 10;

/// The ranges below @p node.
int rangesIn(const ZChannelInfo &node)
{
    int count = node.childCount();
    for (int row = 0; row < node.childCount(); ++row)
        count += rangesIn(*node.child(row));
    return count;
}

/// Parses, expands and stacks a plan of that many ranges, each with a mirror and ten channels.
void ChannelPlan(benchmark::State &state)
{
    QString xml = "<Range>";
    for (int i = 1; i <= state.range(0); ++i) {
        xml += QString("<Range label='%1'><begin>%1</begin><end>%2</end><mirror>100 GHz</mirror>"
                       "<channels width='100 kHz' count='%3'/></Range>")
                   .arg(i)
                   .arg(i + 1)
                   .arg(ChannelsPerRange);
    }
    xml += "</Range>";

    const auto readPlan = [&xml](ZChannelInfo &root) {
        QDomDocument document;
        document.setContent(xml);
        const QDomElement plan = document.documentElement();
        ZChannelInfo::processXmlElement(&plan, &root, true, true, true);
    };
    // The plan itself, its ranges and their copies, and the channels of both.
    const auto whole = int(1 + 2 * state.range(0) * (1 + ChannelsPerRange));
    // The plan is freed before the timing, which it would slow down by holding memory.
    const auto rangesRead = [&readPlan] {
        ZChannelInfo root;
        readPlan(root);
        return rangesIn(root);
    };
    if (rangesRead() != whole) {
        state.SkipWithError("the plan is not read whole");
        return;
    }

    for (auto _ : state) {
        ZChannelInfo root;
        readPlan(root);
        benchmark::DoNotOptimize(root.stackedChannels());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ChannelPlan)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
