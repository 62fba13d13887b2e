#include "core/types/zcalibrationdata.h"
#include "core/types/zfrequency.h"
#include "core/types/zgeodata.h"
#include "core/types/zmeasurementvalue.h"
#include "core/types/zsweep.h"

namespace {

// Queued connections look these types up by name, so they are registered as soon as the library is loaded.
void registerValueTypes()
{
    qRegisterMetaType<ZCalibrationData>();
    qRegisterMetaType<ZCalibrationData::CalibrationType>();
    qRegisterMetaType<ZFrequency>();
    qRegisterMetaType<ZGeoData>();
    qRegisterMetaType<ZMeasurementValue>();
    qRegisterMetaType<ZSweep>();
    QMetaType::registerComparators<ZFrequency>();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerValueTypes)
