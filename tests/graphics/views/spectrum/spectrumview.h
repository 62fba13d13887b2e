#pragma once

#include "core/processing/zsweepprocessor.h"
#include "data/markers/zspectrummarkerlist.h"
#include "graphics/scene/traces/zspectrumtrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "tests/support/scenetest.h"
#include "tests/support/scripteddevice.h"

#include <QImage>

#include <gmock/gmock.h>

/// A spectrum scene of 900 x 500 on black, and what is needed to look at it.
///
/// Clear Write is yellow and Max Hold magenta; markers keep their own colours, and all else is grey.
struct SpectrumView
{
    explicit SpectrumView(bool compact = false);

    static ZFrequency mhz(double megahertz) { return {megahertz, ZFrequency::MHz}; }
    /// \a count levels of \a floor, but for the \a peaks, which go by their index.
    static ScriptedDevice::Levels sweepWith(const QMap<int, double> &peaks, double floor = -90, int count = 101);
    /// Writes a limits file with one blue limit of a constant \a level in dBm, and returns its path.
    static QString writeLimit(const QString &name, double level);
    /// Writes a profile for 900 to 1000 MHz and returns its path.
    static QString writeProfile(const QString &id, const QString &label);
    /// Writes a sweep file and returns its path.
    static QString writeSweep(const QString &fileName, const ZSweep &sweep);

    /// Binds \a processor and shows -100 to 0 dBm.
    void bind(ZSweepProcessor *processor);
    /// Leaves only traces and markers in the plotting rectangle.
    void hideOverlays();

    /// The plotting rectangle, in scene coordinates.
    QRectF plot() const;
    /// The point at these fractions of the plotting rectangle, counted from its bottom left corner.
    QPointF plotPoint(double right, double up) const;

    /// Advances the scene and renders it.
    QImage render(int scale = 1);
    /// The bounds, in scene coordinates, of the pixels of that hue \a within the plotting rectangle or the given part
    /// of it; null when there are none.
    QRectF find(const QImage &image, const QColor &color, const QRectF &within = {}) const;
    /// The middle of the topmost of those pixels.
    QPointF findTop(const QImage &image, const QColor &color) const;

    QStringList legendTexts() const;
    /// The text of the settings header; empty while it is hidden.
    QString headerText() const;

    ZGraphicsSpectrumScene scene;
    ZGraphicsSpectrumWidget &widget;
    ZSpectrumMarkerList &markers;
};

/// A view that is bound to a scripted analyser, which sweeps from 900 to 1000 MHz.
class SpectrumTest : public testing::Test, public SpectrumView
{
protected:
    explicit SpectrumTest(MarviloxDeviceType family = MarviloxDeviceType::HFV4);

    ScriptedDevice device;
    ZSweepProcessor processor;
};

MATCHER_P2(IsNear, expected, tolerance,
           "is within " + testing::PrintToString(tolerance) + " of " + testing::PrintToString(expected.x()) + ", "
               + testing::PrintToString(expected.y()))
{
    *result_listener << "it is " << arg.x() << ", " << arg.y();
    return qAbs(arg.x() - expected.x()) <= tolerance && qAbs(arg.y() - expected.y()) <= tolerance;
}
