#pragma once

#include "core/types/zcalibrationdata.h"
#include "data/zdataglobal.h"

#include <QAbstractItemModel>
#include <QPointer>

class ZDataManager;

/// The calibration data of ZDataManager as a tree: one root item, below it the types from Preamplifier to Attenuator
/// (the row is the type), their objects by label, and each object's points by frequency, followed by a row for adding
/// a point.
///
/// The model keeps no data. Every change of the registry resets it, so every edit that is stored does too, before the
/// call returns. The reset is all that announces a removal. An edit that the registry cannot write gives false.
class ZDATA_EXPORT ZCalibrationObjectModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// What data() gives for Qt::UserRole.
    enum Level : int { RootLevel = 0, TypeLevel = 1, ObjectLevel = 2, PointLevel = 3 };
    /// The columns of the points.
    enum Column : int { FrequencyColumn = 0, GainColumn = 1 };

    explicit ZCalibrationObjectModel(QObject *parent = nullptr);

    /// The name that the tree shows for one of the four types of objects it holds ("Antenna"); the number of any
    /// other type.
    static QString typeName(ZCalibrationData::CalibrationType type);

    /// The object of an object item; one without a label for any other index.
    ZCalibrationData getCalObject(const QModelIndex &index) const;
    /// The item with the type and label of \a object; invalid when there is none.
    QModelIndex indexForObject(const ZCalibrationData &object) const;

    using QObject::parent;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    /// An object whose label begins with "--" is a placeholder and has no rows.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    /// The edit value of a frequency is whole hertz; all else is text.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    /// On an object item, renames it; an empty label, or one that its type has already, is refused.
    ///
    /// A gain is a number, with or without its unit; on the last row it sets the point at 0 Hz.
    ///
    /// A frequency is hertz or a text with a unit. It moves the point, or on the last row adds one, and a negative one
    /// deletes the point. The frequency of another point is refused. The point takes the table's gain at its new place;
    /// outside the table it keeps its own. rowsMoved() comes before the reset, with the last row whose frequency was
    /// not above the new one as destination, unless that is the edited row or the next.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    /// Removes objects or points. The range is cut to those that exist; false when that leaves none.
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    /// Only points are edited in place.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected slots:
    void reload();

private:
    QStringList labels(ZCalibrationData::CalibrationType type) const;
    QVariant pointData(const QModelIndex &index, int role) const;

    bool rename(const QModelIndex &index, const QString &label);
    bool setGain(const QModelIndex &index, const QVariant &value);
    bool setFrequency(const QModelIndex &index, const QVariant &value);
    bool announceMove(const QModelIndex &index, int destination);
    bool removeObjects(int row, int count, const QModelIndex &typeItem);
    bool removePoints(int row, int count, const QModelIndex &objectItem);

    QPointer<ZDataManager> m_manager;
};
