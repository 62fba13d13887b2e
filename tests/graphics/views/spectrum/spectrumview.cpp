/*
 * Sets up a spectrum scene of fixed size, colours and level range, renders it to an image and
 * finds traces in that image by their hue. Tests bind a processor first, then render, and pass the
 * image to the search functions, which convert between pixels and scene coordinates. Small writers
 * produce the limit, profile and sweep files that tests load.
 */
#include "tests/graphics/views/spectrum/spectrumview.h"

#include <QBuffer>
#include <QGraphicsTextItem>
#include <QListWidget>

namespace {

/// Antialiasing dims a line, but leaves its hue.
bool hasHue(const QColor &pixel, const QColor &color)
{
    // Hue is an angle, so the shorter way round counts: 355 and 5 differ by 350 one way but by 10
    // the other, and match.
    const int distance = qAbs(pixel.hue() - color.hue());
    return pixel.saturation() > 110 && pixel.value() > 70 && qMin(distance, 360 - distance) < 12;
}

} // namespace

SpectrumView::SpectrumView(bool compact)
    : scene(nullptr, compact)
    , widget(*scene.spectrumWidget())
    , markers(*widget.markerList())
{
    scene.setBackgroundColor(Qt::black);
    scene.setSceneRect(0, 0, 900, 500);
    // Yellow (hue 60) and magenta (hue 300) lie 120 degrees apart, far beyond the tolerance of
    // hasHue().
    widget.traceById(ZTrace::Current)->setLinePen(QPen(Qt::yellow));
    widget.traceById(ZTrace::Maximum)->setLinePen(QPen(Qt::magenta));
}

// The keys must lie between 0 and \a count - 1. With {{50, -20}} and the defaults, the middle one
// of 101 levels is -20 and the others are -90.
ScriptedDevice::Levels SpectrumView::sweepWith(const QMap<int, double> &peaks, double floor, int count)
{
    ScriptedDevice::Levels levels(count, floor);
    for (auto peak = peaks.begin(); peak != peaks.end(); ++peak)
        levels[peak.key()] = peak.value();
    return levels;
}

QString SpectrumView::writeLimit(const QString &name, double level)
{
    // The name goes into the XML unescaped, so it must not contain quotes or markup.
    const QString xml = "<data><limit name='%1' begin='1000000' end='3000000000' measureunit='0' color='#0000ff'>"
                        "<section beginFrequency='1000000' endFrequency='3000000000' beginValue='%2' endValue='%2'"
                        " interpolation='1'/></limit></data>";
    return writeFile("limits.xml", xml.arg(name).arg(level).toUtf8());
}

QString SpectrumView::writeProfile(const QString &id, const QString &label)
{
    const QString xml =
        "<profile id='%1'><label lang='en'>%2</label><begin>900 MHz</begin><end>1000 MHz</end></profile>";
    return writeFile(id + ".profile", xml.arg(id, label).toUtf8());
}

QString SpectrumView::writeSweep(const QString &fileName, const ZSweep &sweep)
{
    // The buffer is passed on unopened, so serialize() has to open it.
    QBuffer buffer;
    EXPECT_TRUE(sweep.serialize(&buffer));
    return writeFile(fileName, buffer.data());
}

void SpectrumView::bind(ZSweepProcessor *processor)
{
    scene.setProcessor(processor);
    // Comes before the range is set, so that the fixed -100 to 0 (reference plus dynamic) is what
    // remains.
    scene.setAutoAdjustOnce(false);
    scene.setReference(-100);
    scene.setDynamic(100);
}

void SpectrumView::hideOverlays()
{
    widget.setTraceControlsVisible(false);
    scene.setSettingsOverlayVisible(false);
    scene.setMarkerListVisible(false);
}

QRectF SpectrumView::plot() const
{
    return widget.mapRectToScene(widget.graphRect());
}

QPointF SpectrumView::plotPoint(double right, double up) const
{
    // Scene y grows downwards, hence the minus: (0.5, 1) is the middle of the top edge.
    return plot().bottomLeft() + QPointF(right * plot().width(), -up * plot().height());
}

QImage SpectrumView::render(int scale)
{
    scene.advance();
    return renderScene(scene, scale);
}

QRectF SpectrumView::find(const QImage &image, const QColor &color, const QRectF &within) const
{
    // Taken from the image, so a render at scale 2, 1800 pixels wide, yields the same scene
    // coordinates. The image must show the whole scene rectangle.
    const double scale = image.width() / scene.sceneRect().width();
    const QTransform toPixels = QTransform::fromScale(scale, scale);
    // Clipping to the image keeps image.pixel() within its bounds.
    const QRect area = toPixels.mapRect(within.isNull() ? plot() : within).toRect() & image.rect();

    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!qIsGray(pixel) && hasHue(pixel, color))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return toPixels.inverted().mapRect(QRectF(bounds));
}

QPointF SpectrumView::findTop(const QImage &image, const QColor &color) const
{
    QRectF top = find(image, color);
    if (top.isNull())
        return {};
    // The first search gives the bounds of the whole trace, whose centre says nothing about the
    // peak. Searching again in the top strip, one scene unit high, yields the peak's x. Two
    // equally high peaks give the point midway between them.
    top.setHeight(1);
    return {find(image, color, top).center().x(), top.y()};
}

QStringList SpectrumView::legendTexts() const
{
    QStringList texts;
    for (int row = 0; row < widget.traceLegendWidget()->count(); ++row)
        texts.append(widget.traceLegendWidget()->item(row)->text());
    return texts;
}

QString SpectrumView::headerText() const
{
    for (QGraphicsItem *item : scene.items()) {
        const auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (text && text->isVisible() && text->toPlainText().contains("Center"))
            return text->toPlainText().simplified();
    }
    return {};
}

SpectrumTest::SpectrumTest(MarviloxDeviceType family)
    : device(family)
{
    // The members are constructed after the SpectrumView base and destroyed before it, so the
    // scene outlives the processor bound to it.
    processor.setDevice(&device);
    bind(&processor);
}
