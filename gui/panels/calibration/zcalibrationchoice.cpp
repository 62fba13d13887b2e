/*
 * Keeps a combo box and the tables of a processor in step, matching them by label. From the box to
 * the processor the way is applyTypes(), used by refill() and apply(); the other way is show(),
 * which only moves the selection. Both reach the processor's tables through one array of getters
 * and setters that is indexed by type. An object holds just two widget pointers and its types, so
 * copies of it act on the same box. The sweep range is checked again after each application.
 */
#include "gui/panels/calibration/zcalibrationchoice_p.h"

#include "core/device/zmarviloxdevice.h"
#include "core/device/zmarviloxvariablescache.h"
#include "core/processing/zsweepprocessor.h"
#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"
#include "data/zdesktopservices.h"
#include "gui/panels/zpanelfiles.h"
#include "gui/widgets/zgroupbox.h"

#include <QComboBox>
#include <QMessageBox>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace {

using Type = ZCalibrationChoice::Type;

/// A low-frequency device is offered the tables that begin below this.
constexpr ZFrequency LowFrequencyEnd(30, ZFrequency::MHz);

// Lets a type serve as index to its getter and setter. at() throws for a type beyond the array,
// but two rows in the wrong order would go unnoticed and write one table in place of another.
struct TableAccess
{
    const ZCalibrationData &(ZSweepProcessor::*get)() const;
    void (ZSweepProcessor::*set)(const ZCalibrationData &);
};

/// In the order of ZCalibrationData::CalibrationType.
constexpr std::array<TableAccess, ZCalibrationData::NoType> Tables = {{
    {&ZSweepProcessor::preamlifier, &ZSweepProcessor::setPreamplifier},
    {&ZSweepProcessor::antenna, &ZSweepProcessor::setAntenna},
    {&ZSweepProcessor::cable, &ZSweepProcessor::setCable},
    {&ZSweepProcessor::attenuator, &ZSweepProcessor::setAttenuator},
    {&ZSweepProcessor::probe, &ZSweepProcessor::setProbe},
}};

ZCalibrationData tableOf(const ZSweepProcessor *processor, Type type)
{
    return processor ? (processor->*Tables.at(size_t(type)).get)() : ZCalibrationData();
}

// A table with a label but without levels counts as present; rangeWarning() passes over it later.
bool isEmpty(const ZCalibrationData &table)
{
    return table.label().isEmpty() && table.level().isEmpty();
}

/// A recording brings all its tables along, so an empty one means that none was used.
bool playsRecording(const ZSweepProcessor *processor)
{
    return processor && processor->device() && processor->device()->isDeviceType(MarviloxDeviceType::Replay);
}

} // namespace

ZCalibrationChoice::ZCalibrationChoice(ZGroupBox *group, QComboBox *box, QVector<Type> types)
    : m_group(group)
    , m_box(box)
    , m_types(std::move(types))
{
}

bool ZCalibrationChoice::offers(Type type) const
{
    return type == ZCalibrationData::AnyType || m_types.contains(type);
}

QStringList ZCalibrationChoice::namesFor(const ZSweepProcessor *processor) const
{
    const ZDataManager *registry = ZDataManager::instance();
    QStringList names;
    for (const Type type : m_types)
        names += registry->getCalibrationNames(type);
    names.sort();

    if (processor && processor->device() && processor->device()->isDeviceType(MarviloxDeviceType::NF)) {
        const auto beginsTooHigh = [registry](const QString &name) {
            // With the limit at 30 MHz, a table from 9 kHz stays and one that begins at exactly 30
            // MHz is dropped.
            return registry->getCalibrationForName(name).begin() >= LowFrequencyEnd;
        };
        names.erase(std::remove_if(names.begin(), names.end(), beginsTooHigh), names.end());
    }
    return names;
}

void ZCalibrationChoice::refill(ZSweepProcessor *processor) const
{
    const QStringList names = namesFor(processor);
    // The types whose table may be overwritten. The box still has its old entries here, so a table
    // just deleted from the registry is recognised as one of its own and not mistaken for one of a
    // recording.
    QVector<Type> replaceable;
    std::copy_if(m_types.begin(), m_types.end(), std::back_inserter(replaceable), [&](Type type) {
        const ZCalibrationData table = tableOf(processor, type);
        return isEmpty(table) || names.contains(table.label()) || m_box->findText(table.label()) >= 0;
    });

    const int previousEntry = m_box->currentIndex();
    const QString previous = chosenLabel();
    m_box->clear();
    m_box->addItem(tr("None"));
    m_box->addItems(names);

    int index = indexOfTable(processor);
    // Say "B" was selected, and the processor has none of these tables and plays no recording. If
    // "B" is still listed, it is found at its new position and applied; if not, the next step
    // falls back to entry 0. With a table from elsewhere on the processor the index stays -1,
    // unless another type's table is listed.
    if (index < 0 && replaceable == m_types && !playsRecording(processor))
        index = previousEntry == NoTableEntry ? NoTableEntry : entryOf(previous);
    // The processor is then given no table of these types.
    if (index < 0 && replaceable == m_types)
        index = NoTableEntry;
    m_box->setCurrentIndex(index);
    applyTypes(processor, replaceable);
}

void ZCalibrationChoice::apply(ZSweepProcessor *processor) const
{
    applyTypes(processor, m_types);
}

void ZCalibrationChoice::applyTypes(ZSweepProcessor *processor, const QVector<Type> &types) const
{
    if (processor) {
        // Read once: the box follows the processor after each of the tables.
        const QString label = chosenLabel();
        // Types that do not have the label are written as well, so that a newly chosen probe does
        // not leave the former antenna in use.
        for (const Type type : types)
            (processor->*Tables.at(size_t(type)).set)(ZDataManager::instance()->getCalibrationForName(label, type));
    }
    // Also without a processor, which removes a warning left from the last one.
    validateCalibrationRange(processor);
}

void ZCalibrationChoice::show(const ZSweepProcessor *processor) const
{
    const bool hasTable = std::any_of(m_types.begin(), m_types.end(),
                                      [processor](Type type) { return !isEmpty(tableOf(processor, type)); });
    // Selecting from code does not emit activated(), so nothing is written back to the processor.
    m_box->setCurrentIndex(processor && !hasTable ? NoTableEntry : indexOfTable(processor));
}

int ZCalibrationChoice::indexOfTable(const ZSweepProcessor *processor) const
{
    for (const Type type : m_types) {
        const ZCalibrationData table = tableOf(processor, type);
        if (const int index = isEmpty(table) ? -1 : entryOf(table.label()); index >= 0)
            return index;
    }
    return -1;
}

QString ZCalibrationChoice::chosenLabel() const
{
    return m_box->currentIndex() > NoTableEntry ? m_box->currentText() : QString();
}

int ZCalibrationChoice::entryOf(const QString &label) const
{
    // Begins after entry 0: a table that is itself called "None" must not be taken for the empty
    // choice.
    for (int index = NoTableEntry + 1; index < m_box->count(); ++index) {
        if (m_box->itemText(index) == label)
            return index;
    }
    return -1;
}

QString ZCalibrationChoice::rangeWarning(const ZSweepProcessor &processor) const
{
    const auto inUse =
        std::find_if(m_types.begin(), m_types.end(), [&](Type type) { return !isEmpty(tableOf(&processor, type)); });
    if (inUse == m_types.end() || !processor.cache())
        return {};

    const ZCalibrationData table = tableOf(&processor, *inUse);
    const ZFrequency start = processor.cache()->frequency(SV::StartFrequency);
    const ZFrequency stop = processor.cache()->frequency(SV::StopFrequency);
    const bool startIsKnown = start >= ZFrequency();
    // A negative start counts as unknown and is left out. For a table from 1 GHz to 6 GHz, a sweep
    // from 1 GHz to 6 GHz fits, while one from 900 MHz or up to 7 GHz does not.
    const bool leavesTable = (startIsKnown && start < table.begin()) || stop > table.end();
    if (table.level().isEmpty() || !leavesTable)
        return {};
    return tr("Calibration data is only available from %1 to %2!")
        .arg(table.begin().formatString(), table.end().formatString());
}

void ZCalibrationChoice::validateCalibrationRange(const ZSweepProcessor *processor) const
{
    const QString warning = processor ? rangeWarning(*processor) : QString();
    m_group->setImage(warning.isEmpty() ? QImage() : QImage(QStringLiteral(":/icons/16x16/sign_warning.png")));
    m_group->setStatusTip(warning);
    m_group->setToolTip(warning);
    if (!warning.isEmpty())
        QToolTip::showText(QCursor::pos(), warning);
}

void ZCalibrationChoice::exportCalibrationData() const
{
    const QString label = chosenLabel();
    if (label.isEmpty()) {
        QMessageBox::warning(nullptr, tr("No Item Selected"), tr("No item selected for export."));
        return;
    }

    const ZCalibrationData table = ZDataManager::instance()->getCalibrationForName(label, m_types.first());
    if (table.label().isEmpty()) {
        QMessageBox::warning(nullptr, tr("Empty Item Selected"),
                             tr("The selected item %1 contains no calibration data for export.").arg(label));
        return;
    }

    const QString fileName =
        ZDesktopServices::getFilename(false, nullptr, tr("Filename for %1 data export").arg(label),
                                      QStringLiteral("%1.csv").arg(ZFileUtil::safeFileName(label)), {});
    // An empty name means that no file was chosen. exportAsCsv() reports failure by a negative
    // number.
    if (!fileName.isEmpty())
        ZPanel::saveOrWarn(fileName, label,
                           [&](QIODevice &file) { return table.exportAsCsv(&file, ZFrequency::Hz) >= 0; });
}
