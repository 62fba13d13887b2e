#pragma once

#include "core/processing/limits/zlimit.h"

/// The reference levels of the ICNIRP guidelines from 1 Hz to 30 GHz: those of 2010 up to 100 kHz, those of 1998
/// above. Below 1 Hz every curve is 0.
///
/// One object serves one field quantity, chosen by the unit id given to the constructor: A/m selects the magnetic
/// field strength, T the magnetic flux density and every other id the electric field strength, in V/m.
class ZMARVILOX_EXPORT ZLimitIcnirp : public ZLimit
{
    Q_OBJECT

public:
    /// The magnetic flux density in tesla, whichever quantity the object serves.
    double value_B(const ZFrequency &frequency) const;
    /// The magnetic field strength in A/m, whichever quantity the object serves.
    double value_H(const ZFrequency &frequency) const;
    /// The electric field strength in V/m, whichever quantity the object serves.
    double value_E(const ZFrequency &frequency) const;

    double value(const ZFrequency &frequency) const override;
    QString name() const override;
    QString description() const override;
    ZFrequency begin() const override;
    ZFrequency end() const override;
    int measureUnit() const override;
    /// begin(), the band edges of all three quantities and end(), in ascending order.
    QList<ZFrequency> checkPointFrequencies() const override;

protected:
    enum class Exposure { GeneralPublic, Occupational };

    ZLimitIcnirp(Exposure exposure, int unitId);

private:
    struct Curves;

    const Curves &m_curves;
    const int m_unitId;
};

/// The ICNIRP reference levels for the general public.
class ZMARVILOX_EXPORT ZLimitIcnirpPopulation : public ZLimitIcnirp
{
    Q_OBJECT

public:
    explicit ZLimitIcnirpPopulation(int unitId);
};

/// The ICNIRP reference levels for occupational exposure.
class ZMARVILOX_EXPORT ZLimitIcnirpOccupational : public ZLimitIcnirp
{
    Q_OBJECT

public:
    explicit ZLimitIcnirpOccupational(int unitId);
};
