#pragma once

#include "core/types/zgeodata.h"

#include <QStringList>

/// The "Key$value" fields of a GPS package.
namespace ZGpsPackage {

QStringList toFields(const ZGeoData &record);

/// Skips what is no such field. A key is known by its first three letters, in any case.
ZGeoData fromFields(const QStringList &fields);

} // namespace ZGpsPackage
