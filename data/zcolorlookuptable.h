#pragma once

#include "data/zdataglobal.h"

#include <QColor>
#include <QObject>
#include <QVector>

#include <memory>

class ZColorLookupTablePrivate;

/// Turns a number from 0 to dynamic() into a colour, by a ramp of at most MaxCount entries.
///
/// The ramp runs in hue, saturation, value and alpha from begin() towards end(), and stops one step short of it. The
/// hue never wraps round: red to blue passes green. A grey, black or white end takes the hue of the other.
class ZDATA_EXPORT ZColorLookupTable : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxCount = 1000;

    ZColorLookupTable(QObject *parent, int dynamic, const QColor &begin, const QColor &end);
    ~ZColorLookupTable() override;

    /// An invalid colour keeps the present one.
    void rebuild(int dynamic, const QColor &begin = {}, const QColor &end = {});

    /// The dynamic, held to 1 to MaxCount.
    int count() const;
    /// An \a index outside the ramp gives the nearer end.
    const QColor &at(int index) const;
    /// A \a value outside the dynamic gives the nearer end of the ramp, NaN the first entry.
    const QColor &colorAt(float value) const;
    /// A copy of the ramp, for loops over pixels and for other threads.
    QVector<QRgb> rgbTable() const;

    int dynamic() const;
    const QColor &begin() const;
    const QColor &end() const;

signals:
    void colorsChanged();

private:
    const std::unique_ptr<ZColorLookupTablePrivate> d;
};
