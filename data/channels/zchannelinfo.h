#pragma once

#include "core/types/zfrequency.h"
#include "data/zdataglobal.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class QDomDocument;
class QDomElement;
class QIODevice;
class ZProfile;

/// One node of a channel plan: a tree of named frequency ranges, such as bands, providers and channels.
///
/// A node owns its children, and deleting a node takes it out of its parent. A regular grid of channels is held as an
/// auto-channel definition, which processChannelDefinitions() expands into children.
class ZDATA_EXPORT ZChannelInfo
{
public:
    /// Used as bits: an ExpandedChannel is both a Channel and an AutoChannel.
    enum RangeType : int {
        Generic = 0x02,
        Direction = 0x04,
        Provider = 0x08,
        Channel = 0x10,
        AutoChannel = 0x20, ///< Generated from a definition.
        ExpandedChannel = Channel | AutoChannel,
    };

    /// The values of data() and setData(). Frequencies are read as whole hertz. They are written as an integer (hertz),
    /// a double (megahertz), a text with a unit, or a ZFrequency.
    enum Columns : int {
        NameColumn = 0,          ///< label()
        QualifiedNameColumn = 1, ///< name(); read-only.
        StartFrequencyColumn = 2,
        StopFrequencyColumn = 3,
        TypeColumn = 4, ///< A number that is no RangeType is stored as Generic.
        SelectableColumn = 5,
        ColorColumn = 6, ///< A QColor or a colour name, as it was set.
        ProfileIdColumn = 7,
        CommentColumn = 8,
        DefinitionsColumn = 9, ///< channelDefinitions() as a list of maps.
        MirrorFrequencyColumn = 10,
    };
    static constexpr int ColumnCount = 11;

    /// An auto-channel definition. A missing key reads as 0, or as no colour.
    using Definition = QMap<QString, QVariant>;

    struct DefinitionKey
    {
        static inline const QLatin1String Start{"start"}; ///< The begin of the first channel, as frequencyText().
        static inline const QLatin1String Width{"width"}; ///< The width of each channel, likewise.
        static inline const QLatin1String Space{"space"}; ///< The gap between two channels, likewise.
        static inline const QLatin1String First{"first"}; ///< The number in the label of the first channel.
        static inline const QLatin1String Count{"count"}; ///< At most MaxChannelsPerDefinition are generated.
        static inline const QLatin1String Step{"step"};   ///< What the number grows by from channel to channel.
        static inline const QLatin1String Color{"color"}; ///< Without a valid one the channels take the node's.
    };

    // The bounds of what a plan may grow to by expansion. A definition of many, repeated, or nested mirrors, which
    // double the ranges at each level, would otherwise fill the memory from a few hundred bytes. A plan beyond one is
    // refused whole; ranges and channels written out as such count against none.

    /// The channels of one definition.
    static constexpr int MaxChannelsPerDefinition = 100'000;
    /// The channels of all definitions of a plan.
    static constexpr int MaxChannelsPerPlan = 100'000;
    /// The ranges that mirrors of a plan make, the ranges nested in the copies included.
    static constexpr int MaxRangesPerPlan = 10'000;
    static constexpr int MaxStackedRows = 49;

    /// Nodes, each with its level.
    using LevelList = QList<QPair<const ZChannelInfo *, int>>;

    /// The node points to @p parent, but belongs to its creator until it is given to appendChild().
    ZChannelInfo(ZChannelInfo *parent, RangeType type, const ZFrequency &begin, const ZFrequency &end,
                 const QString &label, bool selectable);
    /// A root without a label that sets no bounds for its children.
    ZChannelInfo() = default;
    /// A deep copy, without a parent.
    ZChannelInfo(const ZChannelInfo &other);
    ZChannelInfo &operator=(const ZChannelInfo &) = delete;
    ~ZChannelInfo();

    ZFrequency beginFrequency() const { return m_begin; }
    ZFrequency endFrequency() const { return m_end; }
    /// Where a copy of this range begins; 0 Hz if there is none, or if it was expanded while reading.
    ZFrequency mirrorFrequency() const { return m_mirror; }
    QString label() const { return m_label; }
    QString comment() const { return m_comment; }
    /// The profile that this node was made from; empty for the nodes below it.
    QString profileId() const { return m_profileId; }
    bool selectable() const { return m_selectable; }
    RangeType type() const { return m_type; }
    /// Invalid if the node has no colour.
    QColor color() const { return m_color.value<QColor>(); }

    /// The labels from the root down to this node. A node whose profile id begins with "default" is left out, with all
    /// above it. @p withRange appends the frequencies in parentheses.
    QString name(bool withRange = false) const;

    int columnCount() const { return ColumnCount; }
    /// An invalid value for an unknown column.
    QVariant data(int column) const;
    void setData(Columns column, QVariant value);

    ZChannelInfo *parent() const { return m_parent; }
    /// Null outside 0 to childCount() - 1.
    ZChannelInfo *child(int row) const { return m_children.value(row); }
    int childCount() const { return m_children.size(); }
    /// The position among the parent's children: 0 for a root, -1 before appendChild().
    int row() const { return m_parent ? m_row : 0; }
    /// Takes over @p child, from its former parent if it has one. A child of this node stays where it is.
    void appendChild(ZChannelInfo *child);
    /// Whether the type of any descendant shares a bit with @p type.
    bool hasChildsWithType(RangeType type) const;
    /// Sorts all levels, by number for the start and stop frequency and by text for the other columns.
    void sortChildren(int column, Qt::SortOrder order);

    /// This node on @p level and its descendants in pre-order, each one level below its parent.
    LevelList channels(int level = 0) const;
    /// Like channels(), but siblings that overlap go to further levels, from low to high frequency. Children that would
    /// need more than MaxStackedRows levels are left out.
    LevelList stackedChannels(int level = 0) const;

    QList<Definition> channelDefinitions() const { return m_definitions; }
    void setChannelDefinitions(QList<Definition> definitions);
    /// Expands the definitions of this node and its descendants into AutoChannel children. @p clearExpanded deletes
    /// the earlier ones first; @p clearDefinitions drops the definitions afterwards. When they would make more
    /// channels than the bounds allow, nothing is changed and the result is false.
    bool processChannelDefinitions(bool clearDefinitions, bool clearExpanded);
    /// Why the definitions of this node and its descendants go beyond the bounds, as a sentence for the user; empty
    /// when they do not.
    QString definitionsBeyondBounds() const;
    /// Deletes the direct children that have the AutoChannel bit.
    void clearExpandedAutoChannels();

    /// Compares whole plans. The selectable flag, the profile id and the order of children and definitions do not
    /// count, and a definition equals the channels it expands to.
    bool operator==(const ZChannelInfo &other) const;
    bool operator!=(const ZChannelInfo &other) const { return !(*this == other); }

    /// This subtree as a "Range" element of @p document, not inserted anywhere. Channels that were generated from
    /// definitions the node still holds are not written.
    QDomElement toDomNode(QDomDocument *document) const;

    /// Reads a "Range" element into children of @p parent and returns them: the mirror copies first, then the range
    /// itself. A range outside its parent's is dropped, with all below it; a parent's bound of 0 Hz is no bound.
    ///
    /// A plan whose mirrors or definitions go beyond the bounds is refused: nothing is added, and @p refusal, unless it
    /// is null, receives the reason as a sentence for the user. The definitions are counted also when they are not
    /// expanded. @p mirrorSlips, unless it is null, receives a phrase for each copy of a mirror that is dropped, as
    /// one that lies outside the parent of its range, or that reaches outside it.
    static QList<ZChannelInfo *> processXmlElement(const QDomElement *element, ZChannelInfo *parent, bool selectable,
                                                   bool expandMirrors, bool expandDefinitions,
                                                   QString *refusal = nullptr, QStringList *mirrorSlips = nullptr);

    /// Adds the channel plan of @p profile to @p parent as processXmlElement() does, completed with the profile's id,
    /// range and texts in the current language. Returns false for a null or invalid profile, and for a refused plan.
    static bool fromProfile(const ZProfile *profile, ZChannelInfo *parent, bool expandMirrors, bool expandDefinitions,
                            QString *refusal = nullptr, QStringList *mirrorSlips = nullptr);
    /// Why the channel plan of @p profile is refused, as a sentence for the user; empty when it is not.
    static QString planRefusal(const ZProfile &profile);
    /// What the channel plan of @p profile reads other than written, a phrase each: a frequency that is no plain one
    /// (ZFrequency::isPlainText()), which is read as well as it can be ("91O MHz" as 91 MHz), a number of channels
    /// that is no whole number, which is read as 0, and a mirror whose copy is dropped, among others.
    static QStringList planSlips(const ZProfile &profile);

    /// Adds the rows of an EFIS CSV export that are valid today to @p parent, as providers, and fits the parent's range
    /// to them. Returns false and changes nothing if there is no such row. A side of a range that is no plain frequency
    /// (ZFrequency::isPlainText(), "88O MHz", "tbd") is read as well as it can be; @p unread, if given, receives for
    /// each "label: text, read as frequency". A row whose last day of validity is written but is no date
    /// ("2027-13-01", "31.12.2027") is left out, as one without a last day; @p undated, if given, receives for each
    /// "label: text", also where nothing else is added. A row of fewer than ten fields is left out too; @p incomplete,
    /// if given, receives for each that begins with "yes" or "no", as a row cut short does, "label (n fields)", or the
    /// row itself where it has no label, also where nothing else is added. A ";" inside double quotes splits a field
    /// as any other; @p splitQuoted, if given, receives each row, as it stands, whose fields up to its last day of
    /// validity are so shifted, as by a label "A; B". A range whose end lies below its begin ("462 - 9 MHz") is read
    /// from its end, as a plan reads one; @p reversed, if given, receives for each "label: text".
    static bool fromEfisCSV(QIODevice *device, ZChannelInfo *parent, QStringList *unread = nullptr,
                            QStringList *undated = nullptr, QStringList *incomplete = nullptr,
                            QStringList *splitQuoted = nullptr, QStringList *reversed = nullptr);

    static QString mapTypeToString(int type);
    /// The form of frequencies in plans, the same in every locale: "2400 MHz".
    static QString frequencyText(const ZFrequency &frequency);

private:
    class XmlReader;

    void detach();
    void numberChildren(int firstRow = 0);
    void expandDefinitions(bool clearDefinitions, bool clearExpanded);
    void expand(const Definition &definition);
    /// The channels that the definitions of this node and its descendants make; beyond MaxChannelsPerPlan when one
    /// of them is beyond its own bound.
    qint64 definedChannelCount() const;
    /// Empty for a count of channels within the bounds, else why not.
    static QString channelsBeyondBounds(qint64 channels);
    bool hasEqualContent(const ZChannelInfo &other) const;

    ZChannelInfo *m_parent = nullptr;
    int m_row = -1; // Not negative exactly while the parent lists this node.
    ZFrequency m_begin;
    ZFrequency m_end;
    QString m_label;
    bool m_selectable = false;
    QVector<ZChannelInfo *> m_children;
    QVariant m_color = QColor();
    RangeType m_type = Generic;
    QString m_profileId;
    QString m_comment;
    QList<Definition> m_definitions;
    ZFrequency m_mirror;
};
