#pragma once

#include "core/types/zcalibrationdata.h"

#include <QCoreApplication>
#include <QVector>

class QComboBox;
class ZGroupBox;
class ZSweepProcessor;

/// One group of the calibration panel: a list of the registry's tables, of which a processor uses one.
/// The processor may be null in every call.
class ZCalibrationChoice
{
    Q_DECLARE_TR_FUNCTIONS(ZCalibrationControlWidget)

public:
    using Type = ZCalibrationData::CalibrationType;

    /// The box lists the tables of all \a types. Where a processor has several of them, the first one counts.
    ZCalibrationChoice(ZGroupBox *group, QComboBox *box, QVector<Type> types);

    bool offers(Type type) const;

    /// Lists the registry's tables, selects that of \a processor or else the same entry as before, and applies it.
    /// A table that did not come from this list stays on the processor, and a replay is given no table that its
    /// recording did not have.
    void refill(ZSweepProcessor *processor) const;
    /// Gives \a processor the selected table, or an empty one.
    void apply(ZSweepProcessor *processor) const;
    /// Selects the table of \a processor, "None" when it has none, and nothing when its table is not listed.
    void show(const ZSweepProcessor *processor) const;
    /// Marks the group while the table of \a processor does not cover its sweep range.
    void validateCalibrationRange(const ZSweepProcessor *processor) const;
    /// Asks for a file and writes the selected table to it as CSV. Only the first of the types is exported.
    void exportCalibrationData() const;

private:
    /// The first entry stands for no table, whatever a table may be called.
    static constexpr int NoTableEntry = 0;

    /// The label of the selected table; empty for none.
    QString chosenLabel() const;
    /// The entry of the table labelled \a label, or -1.
    int entryOf(const QString &label) const;
    QStringList namesFor(const ZSweepProcessor *processor) const;
    /// The entry of the table of \a processor, or -1 when it has none that is listed.
    int indexOfTable(const ZSweepProcessor *processor) const;
    void applyTypes(ZSweepProcessor *processor, const QVector<Type> &types) const;
    QString rangeWarning(const ZSweepProcessor &processor) const;

    ZGroupBox *m_group;
    QComboBox *m_box;
    QVector<Type> m_types;
};
