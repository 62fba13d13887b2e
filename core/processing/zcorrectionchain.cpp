/*
 * Adjusts single measurement values in place, in steps that the caller starts one by one.
 * correct() takes the signal path out of a level and then applies the level matrix, if that is
 * switched on; the path is computed by lookUp() and kept for each place of the sweep.
 * suppressPeaks() hands the value to the one suppressor that suits device and mode and remembers
 * it, so writtenBack() has to be read before the next call. suppressImage() keeps no state and
 * compares the value with the reference sweep.
 */
#include "core/processing/zcorrectionchain_p.h"

#include "core/processing/levelcalibration/zlevelcalibrationdata.h"

#include <cmath>

namespace {

bool isLinearPowerUnit(int unit)
{
    return unit == ZUnit::Watt || unit == ZUnit::WattPerSquareMetre || unit == ZUnit::WattPerSquareCentimetre;
}

double amplified(double level, const emu_entry &unit, double decibels)
{
    // Levels in a logarithmic unit take the decibels by addition.
    if (!unit.isLinear())
        return level + decibels;
    // A power grows tenfold with 10 dB, the other linear units with 20 dB: 20 dB turn 1 into 100
    // for watts, but into 10 for the rest.
    const double decibelsPerDecade = isLinearPowerUnit(unit.id) ? 10.0 : 20.0;
    return level * std::pow(10.0, decibels / decibelsPerDecade);
}

} // namespace

ZCorrectionChain::ZCorrectionChain(ZSweepProcessor *processor)
    : m_suppressor10MHz(processor, ZFrequency(10, ZFrequency::MHz))
    , m_suppressor20MHz(processor, ZFrequency(20, ZFrequency::MHz))
    , m_suppressorNF(processor)
    , m_suppressorCustom(processor, nullptr)
{
}

std::array<ZPeakSuppression *, 4> ZCorrectionChain::suppressors()
{
    return {&m_suppressor10MHz, &m_suppressor20MHz, &m_suppressorNF, &m_suppressorCustom};
}

void ZCorrectionChain::setTable(Table table, const ZCalibrationData &data)
{
    m_tables[table] = data;
    m_signalPaths.clear();
}

void ZCorrectionChain::setManualCalibration(double db)
{
    m_manualCalibration = db;
    m_signalPaths.clear();
}

ZLevelCalibrationData *ZCorrectionChain::levelCalibration() const
{
    return m_levelCalibration;
}

void ZCorrectionChain::setLevelCalibration(ZLevelCalibrationData *data)
{
    m_levelCalibration = data;
}

ZCorrectionChain::SignalPath ZCorrectionChain::lookUp(const ZFrequency &frequency, bool throughReceiverInput) const
{
    SignalPath path;
    path.frequency = frequency;
    path.throughReceiverInput = throughReceiverInput;
    path.known = true;

    // A probe factor above zero takes precedence over the antenna table; zero or less counts as no
    // probe at this frequency.
    const double probeFactor = m_tables[Probe].valueAt(frequency);
    path.gain =
        probeFactor > 0.0 ? probeFactor + ZMeasurementValue::ProbeGainOffset : m_tables[Antenna].valueAt(frequency);
    // The tables hold what the path added, so they are subtracted, while the manual offset is
    // added: an offset of 2 with -3 for the cable, 20 for the preamplifier and -10 for the
    // attenuator gives 2 - 7 = -5 dB.
    path.decibels = m_manualCalibration;
    if (throughReceiverInput)
        path.decibels -= m_tables[Cable].valueAt(frequency) + m_tables[Preamplifier].valueAt(frequency)
                       + m_tables[Attenuator].valueAt(frequency);
    return path;
}

const ZCorrectionChain::SignalPath &ZCorrectionChain::signalPathAt(int index, const ZFrequency &frequency,
                                                                   bool throughReceiverInput)
{
    // Growing the vector can move its entries, so a returned reference holds only until the next
    // call.
    if (index >= 0 && size_t(index) >= m_signalPaths.size())
        m_signalPaths.resize(size_t(index) + 1);
    // Values without a place, those with a negative index, share a single entry.
    SignalPath &path = index >= 0 ? m_signalPaths[size_t(index)] : m_unplaced;
    // New entries are not known yet and so are looked up at first use; later only another
    // frequency or another input leads to a new look-up.
    if (!path.known || path.frequency != frequency || path.throughReceiverInput != throughReceiverInput)
        path = lookUp(frequency, throughReceiverInput);
    return path;
}

void ZCorrectionChain::correct(ZMeasurementValue &value, ZMeasurementValue &companion, const ZFrequency &frequency,
                               int index, bool lowFrequency)
{
    // With a low-frequency device only the analog sensor comes through the receiver input; for its
    // other sensors the manual offset is all that remains of the decibels.
    const bool throughReceiverInput = !lowFrequency || value.sensor == ZSensor::Analog;
    const SignalPath &path = signalPathAt(index, frequency, throughReceiverInput);
    const emu_entry *unit = emu_find(value.unit);
    const bool useMatrix = !lowFrequency && levelCalibrationEnabled();
    // The delivered gain survives only while both tables are empty. A table with points replaces
    // it even where it yields 0.
    const bool keepsGain =
        m_keepsDeliveredGain && m_tables[Antenna].level().isEmpty() && m_tables[Probe].level().isEmpty();
    const auto apply = [&](ZMeasurementValue &corrected) {
        if (!keepsGain)
            corrected.antennaGain = path.gain;
        // A level in an unknown unit stays as it is, though it still gets its gain and the matrix.
        if (unit)
            corrected.value = amplified(corrected.value, *unit, path.decibels);
        // The matrix comes last, so it sees the level without the signal path and the gain set
        // above.
        if (useMatrix)
            m_levelCalibration->updateValue(corrected);
    };

    // The companion is corrected with the unit found for the value, so both have to be in the same
    // unit.
    apply(value);
    if (isPresent(companion))
        apply(companion);
}

void ZCorrectionChain::correctAxes(ZAxisValues &axes, const ZFrequency &frequency, int index, bool lowFrequency)
{
    // An axis has no companion. In a linear unit each axis grows by the same factor: with 20 dB on
    // a field strength, axes of 3, 4 and 0 become 30, 40 and 0, and their magnitude goes from 5 to
    // 50.
    ZMeasurementValue none;
    for (ZMeasurementValue &axis : axes)
        correct(axis, none, frequency, index, lowFrequency);
}

void ZCorrectionChain::resetSuppressors(float signalFactor)
{
    for (ZPeakSuppression *suppressor : suppressors()) {
        suppressor->reset();
        suppressor->setSignalFactor(signalFactor);
    }
}

ZPeakSuppression *ZCorrectionChain::suppressorFor(const ZMarviloxDevice &device, bool lowFrequency, bool timeDomain)
{
    if (m_suppressionMode == ZSweepProcessor::SuppressionDisabled || timeDomain)
        return nullptr;
    // A low-frequency device has one suppressor for every mode but the disabled one; the choice
    // between 10 MHz, 20 MHz and custom spurs below counts for HF devices only.
    if (lowFrequency)
        return &m_suppressorNF;
    if (!device.isDeviceType(MarviloxDeviceType::HF))
        return nullptr;
    switch (m_suppressionMode) {
    case ZSweepProcessor::Suppress10MHzPeaks:
        return &m_suppressor10MHz;
    case ZSweepProcessor::Suppress20MHzPeaks:
        return &m_suppressor20MHz;
    case ZSweepProcessor::SuppressCustomPeaks:
        return &m_suppressorCustom;
    default:
        return nullptr;
    }
}

void ZCorrectionChain::suppressPeaks(ZMeasurementValue &value, ZMeasurementValue *axisMagnitude,
                                     const ZMarviloxDevice &device, bool lowFrequency, bool timeDomain)
{
    // Set even when it is null, so that writtenBack() is empty after a value that no suppressor
    // saw.
    m_activeSuppressor = suppressorFor(device, lowFrequency, timeDomain);
    if (!m_activeSuppressor)
        return;
    m_activeSuppressor->clearWrittenBack();
    // Only the low-frequency suppressor sees the magnitude of a three-axis point.
    if (axisMagnitude && lowFrequency)
        m_activeSuppressor->examine(*axisMagnitude);
    m_activeSuppressor->examine(value);
}

const std::vector<ZCorrectionChain::WrittenBack> &ZCorrectionChain::writtenBack() const
{
    // Lets the method return a reference when there is no suppressor.
    static const std::vector<WrittenBack> none;
    return m_activeSuppressor ? m_activeSuppressor->writtenBack() : none;
}

bool ZCorrectionChain::setImageReference(const ZSweep &normal)
{
    if (normal == m_imageReference)
        return false;
    m_imageReference = normal;
    return true;
}

void ZCorrectionChain::suppressImage(ZMeasurementValue &value, const ZMarviloxDevice &device) const
{
    const ZSweep &normal = m_imageReference;
    // The first and last points serve as the bounds, which requires a reference in ascending order
    // of frequency.
    if (normal.isEmpty() || value.frequency < normal.first().frequency || value.frequency > normal.last().frequency)
        return;
    const emu_entry *unit = emu_find(value.unit);
    if (!unit)
        return;

    // A reference that does not convert is NaN, and suppresses nothing.
    ZMeasurementValue image = value;
    // The image starts as a copy of the value, so the reference level is converted with the
    // frequency and the gain of the value itself.
    image.value = normal.valueForFrequency(value.frequency);
    image.unit = normal.first().unit;
    const double reference = image.convertTo(unit->id).value;

    // The tolerance is a share of a linear reference but a distance in dB from a logarithmic one:
    // with 10, a reference of 2 suppresses values up to 2.2, and one of -60 dBm values up to -50
    // dBm.
    const float margin = unit->isLinear() ? float(imageTolerance() * reference / 100.0) : imageTolerance();
    if (value.value <= reference + margin)
        value.value = device.zeroLevel();
}
