#pragma once

#include "graphics/scene/axes/zgenericrasteraxis.h"

#include <QDateTime>
#include <QTimeZone>

/// A tick whose value is a time, in seconds since 1970.
class ZGRAPHICS_EXPORT ZTimeRasterItem : public ZRasterItem
{
public:
    /// \a dateFormat is one of QLocale; the label shows the clocks of \a zone, or this computer's if it is invalid.
    explicit ZTimeRasterItem(const QString &dateFormat, QObject *parent = nullptr, const QTimeZone &zone = {});

    void updateLabelFromValue() override;

private:
    QString m_dateFormat;
    QTimeZone m_zone;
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
    /// The zone whose clocks the labels show; this computer's at first, and where \a zone is invalid.
    void setTimeZone(const QTimeZone &zone);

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
    QTimeZone m_zone;
    QDateTime m_firstDate;
    QDateTime m_lastDate;
};
