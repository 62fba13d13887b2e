#pragma once

#include "data/zdataglobal.h"

#include <QStandardItemModel>
#include <QStringList>

/// One limits file, for editing: a top-level row for each limit, with its sections and levels as children of its name
/// cell. It is the only writer of the format, which docs/reference-data.md describes.
///
/// Frequency cells hold megahertz as a text of fixed width, so that they sort by value.
class ZDATA_EXPORT ZLimitModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column : int {
        // Of a limit
        NameColumn = 0,
        BeginColumn = 1,
        EndColumn = 2,
        UnitColumn = 3, ///< A ZUnit::Id.
        DescriptionColumn = 4,
        ColorColumn = 5,

        // Of a section or a level
        /// The row is a section if this is above 0 or a text that is no number, and a level otherwise.
        BeginFrequencyColumn = 6,
        EndFrequencyColumn = 7, ///< The frequency of a level.
        BeginValueColumn = 8,
        EndValueColumn = 9,       ///< The value of a level.
        InterpolationColumn = 10, ///< A ZLimitUserdefined::InterpolationMode.
    };
    static constexpr int ColumnCount = 11;

    /// True on a frequency cell that holds the text of the file because the measuring cannot read it, as "1 kHz" or a
    /// negative number of hertz: it is saved as it stands, not taken for megahertz. An edit of the cell clears it.
    static constexpr int AsWrittenRole = Qt::UserRole + 1;
    /// On a limit's name cell, and on the model's invisible root item: what the measuring leaves out of the limit's
    /// element, or of the file's root, as the XML that the file wrote it in. A section or level with an attribute whose
    /// name is a slip, an element that is none of them, a comment and a text between them are saved again as they
    /// stand, to be mended and told again, where saved as rows they would read as other values.
    static constexpr int KeptRole = Qt::UserRole + 2;
    /// On a limit's name cell: the attributes of its element that are none of those it reads, as "measurunit", by
    /// name. They are saved again, so that a limit that the measuring leaves out for a slip in a name stays left out.
    static constexpr int KeptAttributesRole = Qt::UserRole + 3;

    /// On a section's Begin Frequency cell: the file begins the section at 0 Hz, or leaves its beginFrequency out,
    /// which the measuring reads as 0 Hz. Any other row from 0 Hz is a level point at its End Frequency; as one, a
    /// section from 10 to 20 would be 20 all over it. A change of the cell's frequency clears it.
    static constexpr int SectionFromZeroRole = Qt::UserRole + 4;

    explicit ZLimitModel(QObject *parent = nullptr);

    /// The names of the units; the position in the list is the unit id.
    QStringList unitLabels() const;
    /// The form of a frequency cell, for items that are created without setData(): "    100.0000000".
    static QString frequencyText(double megahertz);

    /// Whether \a row, a child of a limit's row, is a section: its Begin Frequency is above 0, begins a section of the
    /// file at 0 Hz, or holds a text that the measuring reads no frequency in, also a blank one kept as the file wrote
    /// it. Any other child row is a level point at its End Frequency, as the editor's own rows from 0 Hz are.
    static bool isSection(const QModelIndex &row);

    /// A value for a frequency cell is taken as megahertz, and as 0 when it is no number.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    /// Replaces all rows, listing each limit's sections before its levels. A failure leaves the model as it was. A
    /// frequency, value or interpolation that the measuring cannot read stays as the file writes it, and is saved so.
    bool loadFromFile(const QString &fileName);
    /// Creates missing folders. A failure leaves an existing file as it was. Frequencies are written in whole hertz,
    /// and a section begins at 1 Hz at least.
    bool saveToFile(const QString &fileName);

signals:
    void loadError(const QString &msg);
    void saveError(const QString &msg);

private:
    void setUpColumns();
};
