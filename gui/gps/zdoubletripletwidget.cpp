/*
 * Groups three spin boxes under one caption and treats them as one field. The setters write a
 * setting to all three boxes, so the getters need to read only the X box. Values are separate, and
 * NaN marks one that is missing.
 */
#include "gui/gps/zdoubletripletwidget.h"
#include "ui_zdoubletripletwidget.h"

#include "gui/gps/zgpsfields_p.h"

#include <QEvent>

ZDoubleTripletWidget::ZDoubleTripletWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui_ZDoubleTripletWidget>())
{
    m_ui->setupUi(this);
}

// Defined here, where the form class is complete, as the unique_ptr needs it to delete the form.
ZDoubleTripletWidget::~ZDoubleTripletWidget() = default;

double ZDoubleTripletWidget::x() const
{
    return m_ui->editX->value();
}

double ZDoubleTripletWidget::y() const
{
    return m_ui->editY->value();
}

double ZDoubleTripletWidget::z() const
{
    return m_ui->editZ->value();
}

// Returns the caption on show, which is the form's own text until setLabel() is called.
QString ZDoubleTripletWidget::label() const
{
    return m_ui->labelObject->text();
}

QString ZDoubleTripletWidget::suffix() const
{
    return m_ui->editX->suffix();
}

int ZDoubleTripletWidget::precision() const
{
    return m_ui->editX->decimals();
}

double ZDoubleTripletWidget::minimum() const
{
    return m_ui->editX->minimum();
}

double ZDoubleTripletWidget::maximum() const
{
    return m_ui->editX->maximum();
}

bool ZDoubleTripletWidget::isReadOnly() const
{
    return m_ui->editX->isReadOnly();
}

void ZDoubleTripletWidget::setValue(double x, double y, double z)
{
    // Each value is judged by itself: (1.5, NaN, 0) shows a number for X and Z and "-" for Y, so
    // zero is a value and not a gap.
    ZGpsFields::show(m_ui->editX, x, !qIsNaN(x));
    ZGpsFields::show(m_ui->editY, y, !qIsNaN(y));
    ZGpsFields::show(m_ui->editZ, z, !qIsNaN(z));
}

void ZDoubleTripletWidget::setLabel(const QString &label)
{
    m_label = label;
    m_ui->labelObject->setText(label);
}

void ZDoubleTripletWidget::setSuffix(const QString &suffix)
{
    for (QDoubleSpinBox *field : fields())
        field->setSuffix(suffix);
}

// A spin box rounds its limits to its decimals, so the precision should be set before a range that
// has finer limits.
void ZDoubleTripletWidget::setPrecision(int precision)
{
    for (QDoubleSpinBox *field : fields())
        field->setDecimals(precision);
}

void ZDoubleTripletWidget::setRange(double min, double max)
{
    // A value outside the new limits is moved to the nearest one: 5 becomes 1 under a maximum of
    // 1.
    for (QDoubleSpinBox *field : fields())
        field->setRange(min, max);
}

void ZDoubleTripletWidget::setReadOnly(bool readOnly)
{
    for (QDoubleSpinBox *field : fields())
        ZGpsFields::setReadOnly(field, readOnly);
}

void ZDoubleTripletWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // This puts the form's own caption back, so one set by setLabel() has to be written again. The
    // optional tells a caption set to an empty text, which is kept, from one never set.
    m_ui->retranslateUi(this);
    if (m_label)
        m_ui->labelObject->setText(*m_label);
}

std::array<QDoubleSpinBox *, 3> ZDoubleTripletWidget::fields() const
{
    return {m_ui->editX, m_ui->editY, m_ui->editZ};
}

#include "moc_zdoubletripletwidget.cpp"
