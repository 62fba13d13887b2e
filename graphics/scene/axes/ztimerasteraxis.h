#pragma once

#include "graphics/scene/axes/zgenericrasteraxis.h"

#include <QDateTime>

/// A tick whose value is a time, in seconds since 1970.
class ZGRAPHICS_EXPORT ZTimeRasterItem : public ZRasterItem
{
public:
    /// \a dateFormat is one of QLocale.
    explicit ZTimeRasterItem(const QString &dateFormat, QObject *parent = nullptr);

    void updateLabelFromValue() override;

private:
    QString m_dateFormat;
};

/// An axis between two points in time; at first the six minutes from now. Its values are seconds since 1970.
///
/// Here displayPrecision() is the granularity: from the next layout on, the inner ticks lie at multiples of that many
/// seconds, and at least of one.
class ZGRAPHICS_EXPORT ZTimeRasterAxis : public ZGenericRasterAxis
{
    Q_OBJECT

public:
    explicit ZTimeRasterAxis(Qt::Alignment alignment, QObject *parent = nullptr);

    /// The QLocale format of the labels; "hh:mm:ss" at first.
    QString dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString &format);

    QDateTime firstDate() const { return m_firstDate; }
    QDateTime lastDate() const { return m_lastDate; }
    /// With \a last before \a first the boundaries stay as they are.
    void setReferenceDates(const QDateTime &first, const QDateTime &last);
    /// Shows the \a seconds that begin with the whole second of \a date.
    void setReferenceDateOffset(const QDateTime &date, int seconds);

    bool isMovingRaster() const override;

public slots:
    void updateItems() override;

protected:
    ZRasterItem *createRasterItem(double position, double value) override;

private:
    QString m_dateFormat;
    QDateTime m_firstDate;
    QDateTime m_lastDate;
};
