#pragma once

#include "core/types/zcalibrationdata.h"

#include <QStringList>

#include <functional>

/// What the calibration editor does with files. Nothing here asks or tells the user anything.
namespace ZCalibrationFiles {

using Type = ZCalibrationData::CalibrationType;

/// Loads the shipped and the user's objects of the editor's types, unless the registry holds calibration data.
void registerFolders();

/// Runs \a operation and returns the text of the last error that the registry reported meanwhile; empty without one.
QString registryErrorOf(const std::function<void()> &operation);

/// The files in the user's folder for an object that was added by hand, read from \a csvFile, or made by adding
/// another to \a object. Only the last is sure not to exist.
QString pathForNew(const ZCalibrationData &object);
QString pathForImport(const QString &csvFile, Type type);
QString pathForSum(const ZCalibrationData &object);

/// Whether a file of this name is imported, or exported, as a calibration file. All others count as CSV.
bool isImportedAsXml(const QString &fileName);
bool isExportedAsXml(const QString &fileName);

/// Copies a calibration file into the user's folder of \a type, registers the copy and returns its labels. When that
/// gives none, no copy stays behind. An existing file is never replaced. \a why, if given, receives why a file was not
/// copied, as where one of its name is there already, or that it gives no table; where it is no XML, the registry tells
/// where it breaks.
QStringList importFile(const QString &fileName, Type type, QString *why = nullptr);
/// An object without a label when the file cannot be read.
/// \a unreadRows, if given, receives the rows left out as their gain is no number, and \a replacingRows those that
/// give the frequency of a row before them another gain, and \a shortRows the lines of a frequency and a gain too short
/// to be read ("1;3"), and \a factorHeading the first heading that names an antenna factor, and \a unorderedRows
/// where the rows' frequencies, which neither rise nor fall, first turn.
ZCalibrationData readCsv(const QString &fileName, QStringList *unreadRows = nullptr,
                         QStringList *replacingRows = nullptr, QStringList *shortRows = nullptr,
                         QString *factorHeading = nullptr, QString *unorderedRows = nullptr);
/// A failure leaves an existing file as it was. An object without values cannot be written.
bool writeCsv(const ZCalibrationData &object, const QString &fileName, ZFrequency::Unit unit);

} // namespace ZCalibrationFiles
