/*
 * Converts levels between power, voltage, power density and field strength, in linear and decibel
 * units. The exported functions are thin wrappers that chain a few helpers and write the result
 * through a pointer, which must be valid. Conversions between the terminals of an antenna and the
 * field go through dBm and W/m², using the antenna's gain and the frequency. Those involving a
 * voltage also need the impedance in ohms. Nothing is checked: a linear level of 0 becomes minus
 * infinity in decibels, and turns back into 0.
 */
#include "core/types/zunitconverters.h"

#include <cmath>

namespace {

// In ohms: the ratio of electric to magnetic field strength in a plane wave, which also ties both
// to the power density.
constexpr double FreeSpaceImpedance = 376.7304;
// In henries per metre; the flux density in tesla is this times the field strength in A/m.
constexpr double VacuumPermeability = 1.2566370614359173e-6;
// 4π to ten decimals, as the levels in stored files and from peers were converted (3e-12 of it above 4π).
constexpr double FourPi = 12.5663706144;
// Rounded as those levels were: 299792458 m/s would put every density converted from a power 0.006 dB lower.
constexpr double SpeedOfLight = 3e8;
// This is 1000 / (4π).
constexpr double AmperesPerMetrePerOersted = 79.57747154568912;
constexpr double GaussPerTesla = 10000;
constexpr double SquareCentimetresPerSquareMetre = 10000;
constexpr double DbmPerDbw = 30;
// A factor of a million in amplitude, 20 * log10(1e6).
constexpr double DbMicroPerDb = 120;

/// Stands in for 0 Hz, which has no wavelength.
constexpr double LowestFrequency = 0.01;

// The gain is in decibels over an isotropic antenna, the frequency in hertz.
struct Antenna
{
    double gain;
    quint64 frequency;

    /// The reciprocal of an isotropic antenna's effective area, per square metre.
    double apertureFactor() const
    {
        // At 300 MHz the wavelength is 1 m and the factor 12.566. For 0 Hz the substitute keeps
        // the factor above zero, so that densityToDbm() can divide by it.
        const double wavelength = SpeedOfLight / (frequency == 0 ? LowestFrequency : double(frequency));
        return FourPi / (wavelength * wavelength);
    }
};

double toDb(double amplitude)
{
    // Twenty per decade, for amplitudes such as volts or V/m; powers use ten, in wattToDbm(). A
    // negative amplitude gives NaN.
    return 20 * std::log10(amplitude);
}

double fromDb(double level)
{
    return std::pow(10.0, level / 20);
}

double toDbMicro(double amplitude)
{
    return toDb(amplitude) + DbMicroPerDb;
}

double fromDbMicro(double level)
{
    return fromDb(level - DbMicroPerDb);
}

double wattToDbm(double power)
{
    // 0.001 W gives -30 + 30 = 0 dBm.
    return 10 * std::log10(power) + DbmPerDbw;
}

double dbmToWatt(double level)
{
    return std::pow(10.0, (level - DbmPerDbw) / 10);
}

double voltToDbm(double voltage, double impedance)
{
    // The sign of the voltage is lost in the square. 0.2236 V at 50 ohms is 0.001 W, or 0 dBm.
    return wattToDbm(voltage * voltage / impedance);
}

double dbmToVolt(double level, double impedance)
{
    return std::sqrt(dbmToWatt(level) * impedance);
}

double densityToElectric(double density)
{
    // 1 W/m² corresponds to 19.41 V/m.
    return std::sqrt(density * FreeSpaceImpedance);
}

double densityToMagnetic(double density)
{
    // 1 W/m² corresponds to 0.0515 A/m.
    return std::sqrt(density / FreeSpaceImpedance);
}

double electricToDensity(double field)
{
    return field * field / FreeSpaceImpedance;
}

double dbmToDensity(double level, Antenna antenna)
{
    // The gain is taken off first, as an antenna with 10 dB of gain delivers ten times the power
    // from the same field. Without gain, 0 dBm at 300 MHz is 0.001 * 12.566 = 0.01257 W/m².
    return dbmToWatt(level - antenna.gain) * antenna.apertureFactor();
}

double densityToDbm(double density, Antenna antenna)
{
    // Undoes dbmToDensity() for the same antenna: the division gives the power an isotropic
    // antenna would collect, and the gain is then added.
    return wattToDbm(density / antenna.apertureFactor()) + antenna.gain;
}

double dbmToElectric(double level, Antenna antenna)
{
    // The density is the common step for both field strengths, so the electric and magnetic
    // results stay in the ratio of the free-space impedance.
    return densityToElectric(dbmToDensity(level, antenna));
}

double dbmToMagnetic(double level, Antenna antenna)
{
    return densityToMagnetic(dbmToDensity(level, antenna));
}

double electricToDbm(double field, Antenna antenna)
{
    return densityToDbm(electricToDensity(field), antenna);
}

} // namespace

void emconv_watt2dbm(double value, double *out)
{
    *out = wattToDbm(value);
}

void emconv_dbm2watt(double value, double *out)
{
    *out = dbmToWatt(value);
}

void emconv_dtodb20(double value, double *out)
{
    *out = toDb(value);
}

void emconv_db20tod(double value, double *out)
{
    *out = fromDb(value);
}

void emconv_dbu20tod(double value, double *out)
{
    *out = fromDbMicro(value);
}

void emconv_vm2dbuvm(double value, double *out)
{
    *out = toDbMicro(value);
}

void emconv_tesla2dbut(double value, double *out)
{
    *out = toDbMicro(value);
}

void emconv_am2dbuam(double value, double *out)
{
    *out = toDbMicro(value);
}

void emconv_dbuam2am(double value, double *out)
{
    *out = fromDbMicro(value);
}

// A level in W is the power at the antenna's terminals, as one in dBm is, so it reaches the field through the antenna.
void emconv_watt2wm2(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToDensity(wattToDbm(value), {gain, frequency});
}

// A power of 0 W passes through minus infinity dBm and comes out as 0 again.
void emconv_watt2wcm2(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToDensity(wattToDbm(value), {gain, frequency}) / SquareCentimetresPerSquareMetre;
}

void emconv_wm22wcm2(double value, double *out)
{
    *out = value / SquareCentimetresPerSquareMetre;
}

void emconv_wcm22wm2(double value, double *out)
{
    *out = value * SquareCentimetresPerSquareMetre;
}

void emconv_watt2vm(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToElectric(wattToDbm(value), {gain, frequency});
}

void emconv_watt2am(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToMagnetic(wattToDbm(value), {gain, frequency});
}

void emconv_wm22am(double value, double *out)
{
    *out = densityToMagnetic(value);
}

void emconv_wm22vm(double value, double *out)
{
    *out = densityToElectric(value);
}

// Holds for a plane wave in free space, where 376.73 V/m goes with 1 A/m; neither gain nor
// frequency matters.
void emconv_vm2am(double value, double *out)
{
    *out = value / FreeSpaceImpedance;
}

void emconv_vm2wm2(double value, double *out)
{
    *out = electricToDensity(value);
}

void emconv_vm2wcm2(double value, double *out)
{
    *out = electricToDensity(value) / SquareCentimetresPerSquareMetre;
}

void emconv_tesla2gauss(double value, double *out)
{
    *out = value * GaussPerTesla;
}

// The reciprocal is rounded before the multiplication, so the last bit can differ from that of a
// plain division.
void emconv_gauss2tesla(double value, double *out)
{
    *out = value * (1 / GaussPerTesla);
}

void emconv_tesla2am(double value, double *out)
{
    *out = value / VacuumPermeability;
}

void emconv_am2tesla(double value, double *out)
{
    *out = value * VacuumPermeability;
}

// Goes through A/m: 0.0001 T is 79.577 A/m, which is 1 Oe.
void emconv_tesla2oe(double value, double *out)
{
    *out = value / VacuumPermeability / AmperesPerMetrePerOersted;
}

void emconv_am2oe(double value, double *out)
{
    *out = value / AmperesPerMetrePerOersted;
}

void emconv_oe2am(double value, double *out)
{
    *out = value * AmperesPerMetrePerOersted;
}

void emconv_dbm2volt(double value, double *out, double impedance)
{
    *out = dbmToVolt(value, impedance);
}

// 0 dBm at 50 ohms is 0.2236 V, or -13.01 dBV; emconv_dbm2dbuv() gives 106.99 for the same input.
void emconv_dbm2dbv(double value, double *out, double impedance)
{
    *out = toDb(dbmToVolt(value, impedance));
}

void emconv_dbm2dbuv(double value, double *out, double impedance)
{
    *out = toDbMicro(dbmToVolt(value, impedance));
}

void emconv_volt2dbm(double value, double *out, double impedance)
{
    *out = voltToDbm(value, impedance);
}

void emconv_dbv2dbm(double value, double *out, double impedance)
{
    *out = voltToDbm(fromDb(value), impedance);
}

void emconv_dbuv2dbm(double value, double *out, double impedance)
{
    *out = voltToDbm(fromDbMicro(value), impedance);
}

// The impedance cancels out but must be positive, as 0 would give NaN. The way through the power
// squares the voltage, so -1 V gives 120 just as 1 V does.
void emconv_volt2dbuv(double value, double *out, double impedance)
{
    *out = toDbMicro(dbmToVolt(voltToDbm(value, impedance), impedance));
}

void emconv_dbm2wm2(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToDensity(value, {gain, frequency});
}

void emconv_dbm2wcm2(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToDensity(value, {gain, frequency}) / SquareCentimetresPerSquareMetre;
}

// Continuing the example of 0 dBm at 300 MHz without gain, 0.01257 W/m² gives 2.176 V/m.
void emconv_dbm2vm(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToElectric(value, {gain, frequency});
}

void emconv_dbm2dbvm(double value, double *out, double gain, quint64 frequency)
{
    *out = toDb(dbmToElectric(value, {gain, frequency}));
}

// The same example gives 6.75 + 120 = 126.75 dBµV/m.
void emconv_dbm2dbuvm(double value, double *out, double gain, quint64 frequency)
{
    *out = toDbMicro(dbmToElectric(value, {gain, frequency}));
}

void emconv_dbm2am(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToMagnetic(value, {gain, frequency});
}

void emconv_dbm2dbam(double value, double *out, double gain, quint64 frequency)
{
    *out = toDb(dbmToMagnetic(value, {gain, frequency}));
}

// The same example gives 75.23 dBµA/m, 51.52 dB below the electric level, which is the free-space
// impedance in decibels.
void emconv_dbm2dbuam(double value, double *out, double gain, quint64 frequency)
{
    *out = toDbMicro(dbmToMagnetic(value, {gain, frequency}));
}

void emconv_dbm2oe(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToMagnetic(value, {gain, frequency}) / AmperesPerMetrePerOersted;
}

void emconv_wm22dbm(double value, double *out, double gain, quint64 frequency)
{
    *out = densityToDbm(value, {gain, frequency});
}

// Scaled to W/m² first, the unit densityToDbm() works in.
void emconv_wcm22dbm(double value, double *out, double gain, quint64 frequency)
{
    *out = densityToDbm(value * SquareCentimetresPerSquareMetre, {gain, frequency});
}

void emconv_vm2dbm(double value, double *out, double gain, quint64 frequency)
{
    *out = electricToDbm(value, {gain, frequency});
}

void emconv_dbvm2dbm(double value, double *out, double gain, quint64 frequency)
{
    *out = electricToDbm(fromDb(value), {gain, frequency});
}

void emconv_dbuvm2dbm(double value, double *out, double gain, quint64 frequency)
{
    *out = electricToDbm(fromDbMicro(value), {gain, frequency});
}

void emconv_vm2watt(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToWatt(electricToDbm(value, {gain, frequency}));
}

// The antenna is applied once in each direction and cancels out, apart from rounding: 376.73 V/m
// gives 1 A/m, or 0.01257 Oe, at any frequency.
void emconv_vm2oe(double value, double *out, double gain, quint64 frequency)
{
    *out = dbmToMagnetic(electricToDbm(value, {gain, frequency}), {gain, frequency}) / AmperesPerMetrePerOersted;
}

// Here the antenna does matter: the field gives the power at its terminals, and the impedance
// turns that into a voltage. At 300 MHz without gain, 2.176 V/m gives 0 dBm, or 0.2236 V at 50
// ohms.
void emconv_vm2volt(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = dbmToVolt(electricToDbm(value, {gain, frequency}), impedance);
}

void emconv_vm2dbv(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = toDb(dbmToVolt(electricToDbm(value, {gain, frequency}), impedance));
}

void emconv_vm2dbuv(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = toDbMicro(dbmToVolt(electricToDbm(value, {gain, frequency}), impedance));
}

// For a given antenna, frequency and impedance this amounts to a constant offset in decibels: at
// 300 MHz, without gain and at 50 ohms, 126.75 becomes 106.99.
void emconv_dbuvm2dbuv(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = toDbMicro(dbmToVolt(electricToDbm(fromDbMicro(value), {gain, frequency}), impedance));
}

// The reverse of emconv_vm2volt() for voltages that are not negative, given the same impedance,
// gain and frequency.
void emconv_volt2vm(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = dbmToElectric(voltToDbm(value, impedance), {gain, frequency});
}

void emconv_volt2dbvm(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = toDb(dbmToElectric(voltToDbm(value, impedance), {gain, frequency}));
}

void emconv_volt2am(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = dbmToMagnetic(voltToDbm(value, impedance), {gain, frequency});
}

// The magnetic field comes out in A/m and is scaled to oersted last.
void emconv_volt2oe(double value, double *out, double impedance, double gain, quint64 frequency)
{
    *out = dbmToMagnetic(voltToDbm(value, impedance), {gain, frequency}) / AmperesPerMetrePerOersted;
}
