#pragma once

#include "gui/zguiglobal.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QDoubleSpinBox;
class Ui_ZDoubleTripletWidget;

/// Shows or edits the X, Y and Z of a sensor under one caption. All settings apply to the three fields alike.
class ZGUI_EXPORT ZDoubleTripletWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
    Q_PROPERTY(int precision READ precision WRITE setPrecision)
    Q_PROPERTY(QString label READ label WRITE setLabel)

public:
    explicit ZDoubleTripletWidget(QWidget *parent = nullptr);
    ~ZDoubleTripletWidget() override;

    /// The values. These hide QWidget's position.
    double x() const;
    double y() const;
    double z() const;

    QString label() const;
    QString suffix() const;
    int precision() const;
    double minimum() const;
    double maximum() const;
    bool isReadOnly() const;

public slots:
    /// A value that is NaN shows as "-".
    void setValue(double x, double y, double z);
    void setLabel(const QString &label);
    void setSuffix(const QString &suffix);
    /// The number of decimals.
    void setPrecision(int precision);
    void setRange(double min, double max);
    void setReadOnly(bool readOnly);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::array<QDoubleSpinBox *, 3> fields() const;

    const std::unique_ptr<Ui_ZDoubleTripletWidget> m_ui;
    std::optional<QString> m_label;
};
