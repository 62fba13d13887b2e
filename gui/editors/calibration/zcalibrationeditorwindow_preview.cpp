// The graph of the object on show.

#include "gui/editors/calibration/zcalibrationeditorwindow.h"
#include "ui_zcalibrationeditorwindow.h"

#include "data/markers/zspectrummarkerlist.h"
#include "data/models/zcalibrationobjectmodel.h"
#include "graphics/scene/axes/zfrequencyrasteraxis.h"
#include "graphics/scene/axes/zmeasurementrasteraxis.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "gui/editors/zeditorpreview.h"

#include <algorithm>
#include <cmath>

namespace {

// The number of points in the drawn curve, whatever the number of values in the table.
constexpr int CurvePoints = 2000;
// A table may begin at 0 Hz, which has no place on a logarithmic axis.
constexpr ZFrequency LowestStart(1, ZFrequency::Hz);

/// The ends of the level axis are multiples of this many decibels.
constexpr double AxisStep = 5.0;

/// A marker on this trace keeps the value that it is given.
constexpr int NoTrace = -1;
constexpr ZSpectrumMarker::DisplayOptions ValueMarkerOptions = ZSpectrumMarker::ShowLine | ZSpectrumMarker::ShowValue
                                                             | ZSpectrumMarker::ShowNumber
                                                             | ZSpectrumMarker::ShowOnHiddenTrace;

double cutToAxisStep(double level)
{
    // Cuts towards zero: 12.3 becomes 10, and -7.2 becomes -5, which lies above the level. That is
    // why a further step is taken off for the lower end of the axis.
    return AxisStep * std::trunc(level / AxisStep);
}

/// Gains are ratios, whatever the unit of the simulated analyser.
void keepLabelledInDecibels(ZGenericRasterAxis *axis)
{
    const auto label = [axis] { axis->setLabel(QStringLiteral("dB")); };
    // The axis is also the context of the connection, which therefore ends with it.
    QObject::connect(axis, &ZGenericRasterAxis::labelChanged, axis, label);
    label();
}

/// An antenna's gain is relative to an isotropic radiator; the others' gains and losses are plain ratios.
QString gainUnit(ZCalibrationData::CalibrationType type)
{
    return type == ZCalibrationData::Antenna ? QStringLiteral("dBi") : QStringLiteral("dB");
}

} // namespace

void ZCalibrationEditorWindow::setUpPreview()
{
    // Must run before the first object is shown, since updatePreview uses m_preview without a
    // check.
    m_preview = new ZEditorPreview(MarviloxDeviceType::HF, m_ui->graphicsView, this);
    m_preview->hideControls();
    const QList<ZGenericRasterAxis *> axes = m_preview->spectrum()->rasterAxes();
    for (ZGenericRasterAxis *axis : axes) {
        if (qobject_cast<ZMeasurementRasterAxis *>(axis))
            keepLabelledInDecibels(axis);
        // A table of one point spans no frequencies, which is no time domain measurement.
        if (qobject_cast<ZFrequencyRasterAxis *>(axis))
            connect(axis, &ZGenericRasterAxis::labelChanged, axis, [this, axis] { labelZeroSpan(axis); });
    }
}

void ZCalibrationEditorWindow::labelZeroSpan(ZGenericRasterAxis *frequencyAxis)
{
    // A table of one point has the same start and stop frequency. With a wider span the label of
    // the axis is left as it is.
    if (m_preview->processor()->isTimeDomainMode())
        frequencyAxis->setLabel(ZCalibrationObjectModel::typeName(m_object.type()));
}

void ZCalibrationEditorWindow::updatePreview()
{
    // Cleared in any case, so that an object without values does not keep the curve of the one
    // before; the range then stays as it was.
    m_preview->clearCurves();
    if (!m_object.level().isEmpty()) {
        m_preview->setRange(std::max(m_object.begin(), LowestStart), m_object.end());

        const ZSweep gains = m_object.createTrace(CurvePoints);
        auto curve = std::make_unique<ZSpectrumReferenceTrace>(gains);
        curve->setLinePen(QPen(Qt::green));
        m_preview->addCurve(std::move(curve));

        ZGraphicsScene *scene = m_preview->scene();
        // With gains from 6.5 to 12.3 dB the lower end is 5 - 5 = 0. From -7.2 dB it would be -5 -
        // 5 = -10, so the curve stays above it.
        scene->setReference(cutToAxisStep(gains.minimum().value) - AxisStep);
        // Needs the new reference, so it comes second. For 12.3 dB above a reference of 0, 22.3 is
        // cut to 20. Even a flat curve gets a span of at least 10 dB.
        scene->setDynamic(cutToAxisStep(gains.maximum().value - scene->reference() + 2 * AxisStep));
    }
    const QList<ZGenericRasterAxis *> axes = m_preview->spectrum()->rasterAxes();
    // From one table of a single point to another the span stays zero while the type may differ,
    // so the label is not left to the axis's signal alone.
    for (ZGenericRasterAxis *axis : axes) {
        if (qobject_cast<ZFrequencyRasterAxis *>(axis))
            labelZeroSpan(axis);
    }
    markCurrentValue();
}

void ZCalibrationEditorWindow::markCurrentValue()
{
    ZSpectrumMarkerList *markers = m_preview->spectrum()->markerList();
    markers->clear();

    const int row = m_ui->listLevels->currentIndex().row();
    // The row is -1 without a current value, and is checked against m_object because the table and
    // the copy are updated one after the other.
    if (row >= 0 && row < m_object.level().size()) {
        // Row n of the table is the n-th entry of the map, which is sorted by frequency.
        const auto point = std::next(m_object.level().begin(), row);
        ZSpectrumMarker *marker = markers->addMarker(ZSpectrumMarker::Std, ZTrace::Current, point.key());
        // Has to come before setValue, as only a marker off the traces keeps the gain given to it.
        markers->changeMarkerTrace(marker, NoTrace);
        marker->setValue(ZMeasurementValue(point.value(), ZUnit::Dbm, point.key(), 0));
        marker->setRatioUnit(gainUnit(m_object.type()));
        marker->setDisplayOptions(ValueMarkerOptions);
    }
    m_preview->refresh();
}

void ZCalibrationEditorWindow::on_checkLinear_toggled(bool checked)
{
    // Switching between the two scales toggles both buttons, and both slots then ask for the same
    // scale, so their order does not matter.
    m_preview->scene()->setFrequencyScalingLogarithmic(!checked);
}

void ZCalibrationEditorWindow::on_checkLogarithmic_toggled(bool checked)
{
    m_preview->scene()->setFrequencyScalingLogarithmic(checked);
}
