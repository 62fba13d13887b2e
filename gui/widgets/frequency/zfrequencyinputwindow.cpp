#include "gui/widgets/frequency/zfrequencyinputwindow.h"
#include "ui_zfrequencyinputwindow.h"

#include "gui/widgets/zwidgetutil.h"

#include <QKeyEvent>

namespace {

struct UnitKey
{
    Qt::Key key;
    ZFrequency::Unit unit;
};

constexpr UnitKey UnitKeys[] = {
    {Qt::Key_H, ZFrequency::Hz},
    {Qt::Key_K, ZFrequency::kHz},
    {Qt::Key_M, ZFrequency::MHz},
    {Qt::Key_G, ZFrequency::GHz},
};

ZFrequency::Unit unitForKey(const QKeyEvent *event)
{
    for (const UnitKey &entry : UnitKeys) {
        if (entry.key == event->key())
            return entry.unit;
    }
    return ZFrequency::AutoUnit;
}

/// Keeps the unit keys from the value field, so that they travel up to the dialog.
class ZFrequencyInputWindowShortcutHandler : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || unitForKey(static_cast<QKeyEvent *>(event)) == ZFrequency::AutoUnit)
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

ZFrequencyInputWindow::ZFrequencyInputWindow(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ZFrequencyInputWindow>())
{
    m_ui->setupUi(this);
    m_ui->editFrequency->installEventFilter(new ZFrequencyInputWindowShortcutHandler(this));

    for (const UnitKey &entry : UnitKeys) {
        connect(radioFor(entry.unit), &QRadioButton::toggled, this, [this, unit = entry.unit](bool checked) {
            if (checked)
                onUnitChanged(unit);
        });
    }
    connect(m_ui->editFrequency, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ZFrequencyInputWindow::onSpinboxValueChanged);
    connect(m_ui->buttonApply, &QPushButton::clicked, this, [this] {
        announce();
        m_reference = frequency();
    });
    connect(m_ui->buttonOK, &QPushButton::clicked, this, [this] {
        announce();
        accept();
    });
    connect(m_ui->buttonReset, &QPushButton::clicked, this, [this] { setFrequency(m_reference); });
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

    setFrequencyUnit(ZFrequency::Hz);
}

ZFrequencyInputWindow::~ZFrequencyInputWindow() = default;

QString ZFrequencyInputWindow::label() const
{
    return m_ui->labelFrequency->text();
}

void ZFrequencyInputWindow::setLabel(const QString &label)
{
    m_ui->labelFrequency->setText(label);
}

double ZFrequencyInputWindow::value() const
{
    return m_ui->editFrequency->value();
}

void ZFrequencyInputWindow::setValue(double value)
{
    m_ui->editFrequency->setValue(value);
}

void ZFrequencyInputWindow::setFrequencyUnit(ZFrequency::Unit unit)
{
    if (QRadioButton *radio = radioFor(unit))
        radio->setChecked(true);
}

ZFrequency ZFrequencyInputWindow::frequency() const
{
    return qBound(m_minimum, valueToFrequency(), m_maximum);
}

void ZFrequencyInputWindow::setFrequency(const ZFrequency &frequency)
{
    setValue(frequencyToValue(frequency));
}

void ZFrequencyInputWindow::setFrequencyRange(const ZFrequency &minimum, const ZFrequency &maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    onSpinboxValueChanged(value());
}

ZFrequency ZFrequencyInputWindow::valueToFrequency(double value) const
{
    return frequencyFromField(value < 0 ? this->value() : value, m_ui->editFrequency->decimals(), m_unit);
}

double ZFrequencyInputWindow::frequencyToValue(const ZFrequency &frequency) const
{
    return frequency.floatValue(m_unit);
}

void ZFrequencyInputWindow::setKhzPrecision(int maxDecimalDigits)
{
    m_khzPrecision = maxDecimalDigits;
    updateDecimals();
}

void ZFrequencyInputWindow::setMhzPrecision(int maxDecimalDigits)
{
    m_mhzPrecision = maxDecimalDigits;
    updateDecimals();
}

void ZFrequencyInputWindow::setGhzPrecision(int maxDecimalDigits)
{
    m_ghzPrecision = maxDecimalDigits;
    updateDecimals();
}

void ZFrequencyInputWindow::keyPressEvent(QKeyEvent *event)
{
    if (QRadioButton *radio = radioFor(unitForKey(event)))
        radio->click();
    else
        QDialog::keyPressEvent(event);
}

void ZFrequencyInputWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->editFrequency->selectAll();
}

void ZFrequencyInputWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

QRadioButton *ZFrequencyInputWindow::radioFor(ZFrequency::Unit unit) const
{
    switch (unit) {
    case ZFrequency::Hz:
        return m_ui->radioHz;
    case ZFrequency::kHz:
        return m_ui->radiokHz;
    case ZFrequency::MHz:
        return m_ui->radioMHz;
    case ZFrequency::GHz:
        return m_ui->radioGHz;
    default:
        return nullptr;
    }
}

void ZFrequencyInputWindow::onUnitChanged(ZFrequency::Unit unit)
{
    m_unit = unit;
    m_ui->editFrequency->setSuffix(QStringLiteral(" %1").arg(QLatin1String(ZFrequency::suffixForUnit(unit))));
    updateDecimals();
    m_ui->editFrequency->selectAll();
    onSpinboxValueChanged(value());
}

void ZFrequencyInputWindow::onSpinboxValueChanged(double value)
{
    QString problem;
    if (valueToFrequency(value) > m_maximum)
        problem = tr("Frequency above maximum value of %1").arg(m_maximum.formatString());
    else if (valueToFrequency(value) < m_minimum)
        problem = tr("Frequency below minimum value of %1").arg(m_minimum.formatString());

    m_ui->editFrequency->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("color: red;"));
    m_ui->editFrequency->setToolTip(problem);
    m_ui->buttonApply->setEnabled(problem.isEmpty());
    m_ui->buttonOK->setEnabled(problem.isEmpty());
}

void ZFrequencyInputWindow::updateDecimals()
{
    int decimals = 0;
    if (m_unit == ZFrequency::kHz)
        decimals = m_khzPrecision;
    else if (m_unit == ZFrequency::MHz)
        decimals = m_mhzPrecision;
    else if (m_unit == ZFrequency::GHz)
        decimals = m_ghzPrecision;
    m_ui->editFrequency->setDecimals(decimals);
}

void ZFrequencyInputWindow::announce()
{
    if (frequency() != m_reference)
        emit frequencyChanged(frequency(), m_reference);
}

#include "moc_zfrequencyinputwindow.cpp"
