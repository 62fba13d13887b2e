#pragma once

#include "core/types/zfrequency.h"
#include "gui/zguiglobal.h"

#include <QDialog>

#include <memory>

class QRadioButton;
class Ui_ZFrequencyInputWindow;

/// The dialog in which a frequency is typed as a number, with the keys G, M, K and H choosing its unit.
///
/// Another unit keeps the number and so changes the frequency. A number outside the range is red and cannot be
/// applied.
class ZGUI_EXPORT ZFrequencyInputWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ZFrequencyInputWindow(QWidget *parent = nullptr);
    ~ZFrequencyInputWindow() override;

    QString label() const;
    void setLabel(const QString &label);

    /// The number in the field.
    double value() const;
    void setValue(double value);

    ZFrequency::Unit frequencyUnit() const { return m_unit; }
    /// Only Hz to GHz are offered; other units are ignored.
    void setFrequencyUnit(ZFrequency::Unit unit);

    /// What the field stands for, held within the range.
    ZFrequency frequency() const;
    void setFrequency(const ZFrequency &frequency);
    /// 0 Hz to 30 GHz at first.
    void setFrequencyRange(const ZFrequency &minimum, const ZFrequency &maximum);

    /// A number in the present unit; a negative one stands for the field's. Not held within the range.
    ZFrequency valueToFrequency(double value = -1) const;
    double frequencyToValue(const ZFrequency &frequency) const;

    /// The decimals that the field has in each unit.
    int khzPrecision() const { return m_khzPrecision; }
    int mhzPrecision() const { return m_mhzPrecision; }
    int ghzPrecision() const { return m_ghzPrecision; }
    void setKhzPrecision(int maxDecimalDigits);
    void setMhzPrecision(int maxDecimalDigits);
    void setGhzPrecision(int maxDecimalDigits);

signals:
    /// Apply or OK was pressed with another frequency than \a old, the one applied last (0 Hz at first).
    void frequencyChanged(const ZFrequency &current, const ZFrequency &old);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRadioButton *radioFor(ZFrequency::Unit unit) const;
    void onUnitChanged(ZFrequency::Unit unit);
    void onSpinboxValueChanged(double value);
    void updateDecimals();
    void announce();

    const std::unique_ptr<Ui_ZFrequencyInputWindow> m_ui;
    ZFrequency::Unit m_unit = ZFrequency::AutoUnit;
    ZFrequency m_reference;
    ZFrequency m_minimum;
    ZFrequency m_maximum{30, ZFrequency::GHz};
    int m_khzPrecision = 3;
    int m_mhzPrecision = 4;
    int m_ghzPrecision = 6;
};
