#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QObject>
#include <QString>

/// One tick of an axis. Each setter does nothing for the value that the tick has.
class ZGRAPHICS_EXPORT ZRasterItem : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultDisplayPrecision = 3;

    explicit ZRasterItem(QObject *parent = nullptr);
    /// A tick under the parent of \a other that is given its position, its label and then its value.
    ZRasterItem(const ZRasterItem &other);
    ZRasterItem &operator=(const ZRasterItem &) = delete;

    double value() const { return m_value; }
    /// From 0 at the lower boundary of the axis to its length at the upper one.
    double position() const { return m_position; }
    /// Rich text.
    QString label() const { return m_label; }
    /// The number of decimals in the label.
    int displayPrecision() const { return m_displayPrecision; }

    /// Labels the tick with its value in the default locale.
    virtual void updateLabelFromValue();

public slots:
    /// The label lasts until the value or the precision changes.
    void setLabel(const QString &label);
    void setValue(double value);
    void setPosition(double pos);
    void setDisplayPrecision(int precision);

signals:
    void valueChanged(double newValue);
    void labelChanged(const QString &label);
    void positionChanged(double pos);

private:
    QString m_label;
    double m_value = 0.0;
    double m_position = 0.0;
    int m_displayPrecision = DefaultDisplayPrecision;
};
