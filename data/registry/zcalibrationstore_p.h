#pragma once

#include "core/types/zcalibrationdata.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>
#include <utility>

/// The registry's calibration objects in memory: which file holds which, and which of them are in effect.
/// It reads and writes no file.
class ZCalibrationStore
{
public:
    using Type = ZCalibrationData::CalibrationType;
    using Objects = QList<ZCalibrationData>;

    struct Entry
    {
        ZCalibrationData object;
        QString file;
        bool shipped = false;
        quint64 serial = 0; ///< Higher for an object that was loaded or stored later.
    };

    /// The pseudo-file of the objects that live in memory only.
    static QString memoryFile() { return QStringLiteral("-"); }
    /// The one spelling under which a file is known here.
    static QString keyOf(const QString &fileName);
    static bool isUserFile(const QString &file, Type type);
    /// The file that an edit of \a entry goes to.
    static QString writableFile(const Entry &entry);

    bool contains(const QString &file) const { return calibrationFiles.contains(file); }
    QStringList files(Type type) const { return calibrationTypeFiles.value(type); }
    /// The types that \a file is registered for, in ascending order.
    QList<Type> types(const QString &file) const;
    Objects objects(const QString &file) const;
    QStringList labels(Type type) const;
    std::optional<Entry> inEffect(const QString &label, Type type) const;
    /// Of the objects of \a file, each that shares its label and type with another of the same place, shipped or the
    /// user's, in \a file or in another file, with that other: only one of them can be in effect.
    QList<std::pair<Entry, Entry>> namesakes(const QString &file) const;

    /// Registers \a file for \a type and replaces its objects. Those with one of the \a renewed labels, or with a label
    /// that is new to the file, count as the latest; the others keep their rank.
    void setObjects(const QString &file, Type type, const Objects &objects, const QStringList &renewed = {});
    void removeShipped(const QString &label, Type type);
    /// Returns whether there was an object of \a type. Files that end up empty stay registered.
    bool removeAll(Type type);
    void removeFile(const QString &file);

private:
    template <typename Predicate>
    bool removeIf(Predicate matches);
    void rebuildIndex();

    QMap<Type, QStringList> calibrationTypeFiles; ///< In order of registration; AnyType lists all files.
    QMap<QString, QList<Entry>> calibrationFiles;
    QMap<QString, QMap<Type, Entry>> calibrationByLabel; ///< The objects in effect.
    quint64 m_lastSerial = 0;
};
