// The frames of two other plotting libraries, QCustomPlot and Qwt, on the same sweeps, view and size as
// SpectrumFrame's, so that the figures can be compared in one run. Each frame takes in a sweep as the library's data
// (setData, setSamples), replots, and repaints the whole view.

// Their headers are written in an older Qt: with foreach, and with some of what Qt 5.15 deprecates.
#undef QT_NO_FOREACH
#undef QT_DISABLE_DEPRECATED_BEFORE

#include <QImage>
#include <QPainter>
#include <QVector>

#include <benchmark/benchmark.h>

#include <qcustomplot.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

constexpr QSize FrameSize{1280, 720};

/// Noise around -90 dBm from 900 to 1000 MHz: two sweeps, played in turn, as FrameRig plays them.
struct PeerSweeps
{
    explicit PeerSweeps(int points)
        : frequencies(points)
    {
        std::mt19937 random(1);
        std::normal_distribution<double> noise(-90, 3);
        for (int i = 0; i < points; ++i)
            frequencies[i] = 900.0 + 100.0 * i / std::max(points - 1, 1);
        for (QVector<double> &sweep : levels) {
            sweep.resize(points);
            std::generate(sweep.begin(), sweep.end(), [&] { return noise(random); });
        }
    }

    const QVector<double> &next() { return levels.at(played++ % levels.size()); }

    QVector<double> frequencies;
    std::array<QVector<double>, 2> levels;
    size_t played = 0;
};

void QCustomPlotFrame(benchmark::State &state)
{
    PeerSweeps sweeps(int(state.range(0)));
    QCustomPlot plot;
    plot.resize(FrameSize);
    plot.setBackground(Qt::black);
    QCPGraph *graph = plot.addGraph();
    graph->setPen(QPen(Qt::yellow));
    plot.xAxis->setRange(900, 1000);
    plot.yAxis->setRange(-120, -20);
    plot.show();
    QImage frame(FrameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        graph->setData(sweeps.frequencies, sweeps.next(), true);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        QPainter painter(&frame);
        plot.render(&painter);
    }
}

void QwtFrame(benchmark::State &state)
{
    PeerSweeps sweeps(int(state.range(0)));
    QwtPlot plot;
    plot.resize(FrameSize);
    plot.setCanvasBackground(Qt::black);
    plot.setAxisScale(QwtPlot::xBottom, 900, 1000);
    plot.setAxisScale(QwtPlot::yLeft, -120, -20);
    QwtPlotCurve curve;
    curve.setPen(QPen(Qt::yellow));
    curve.attach(&plot);
    plot.show();
    QImage frame(FrameSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        curve.setSamples(sweeps.frequencies, sweeps.next());
        plot.replot();
        QPainter painter(&frame);
        plot.render(&painter);
    }
    curve.detach();
}

} // namespace

BENCHMARK(QCustomPlotFrame)
    ->Name("Peers/QCustomPlotFrame")
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(QwtFrame)->Name("Peers/QwtFrame")->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
