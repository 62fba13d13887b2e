#pragma once

#include <QByteArray>

class ZGeoData;

/// The CSV form of a GPS logger's records: 27 fields, in the default locale and its encoding.
namespace ZGpsCsv {

QByteArray header();
QByteArray line(const ZGeoData &record);

} // namespace ZGpsCsv
