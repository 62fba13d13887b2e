#include "data/models/zlimitmodel.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace ZLimitFormat;

namespace {

using Row = QList<QStandardItem *>;

constexpr ZFrequency HalfHertz(5, ZFrequency::dHz);

/// A section that began below half a hertz would be written as beginning at 0 Hz, which reads back as a level.
constexpr qint64 LowestSectionBeginHertz = 1;

QString frequencyCell(const ZFrequency &frequency)
{
    return ZLimitModel::frequencyText(frequency.floatValue(ZFrequency::MHz));
}

/// A value that is no number, such as "40,5", one with a typographic minus or an empty one, stays as it was written,
/// so that saving keeps it: as 0 it would be a limit, where the measuring leaves it out and says so.
QString valueCell(const QString &text)
{
    return ZNumberText::toDouble(text) ? QString::number(number(text)) : text;
}

QString interpolationCell(const QDomElement &element, uint mode)
{
    return isSlip(element, Attribute::Interpolation, Reads::interpolation) ? element.attribute(Attribute::Interpolation)
                                                                           : QString::number(mode);
}

/// The cells of a row as they are read.
class RowCells
{
public:
    RowCells &text(int column, const QString &text)
    {
        m_texts.insert(column, text);
        return *this;
    }

    /// A frequency or an interpolation that the measuring cannot read stays as it was written, as a value does. Such a
    /// frequency may still be a number of hertz, as a negative one is, and its cell says that it is no megahertz.
    RowCells &frequency(int column, const QDomElement &element, const QString &attribute, const ZFrequency &frequency,
                        bool (*reads)(const QString &))
    {
        if (!isSlip(element, attribute, reads))
            return text(column, frequencyCell(frequency));
        m_asWritten.append(column);
        return text(column, element.attribute(attribute));
    }

    /// A character that XML cannot hold, as a form feed pasted into a frequency, would be dropped where the editor
    /// saves the cell: "9\f00" would come back as the 900 Hz that the measuring never read. It is shown and kept as
    /// U+FFFD, so that the slip stays one, to be mended in the editor.
    Row row() const
    {
        Row row;
        for (int column = 0; column < ZLimitModel::ColumnCount; ++column) {
            auto *item = m_texts.contains(column) ? new QStandardItem(
                             ZDomUtil::withoutForbiddenCharacters(m_texts[column], QChar::ReplacementCharacter))
                                                  : new QStandardItem;
            if (m_asWritten.contains(column))
                item->setData(true, ZLimitModel::AsWrittenRole);
            row.append(item);
        }
        return row;
    }

private:
    QMap<int, QString> m_texts;
    QList<int> m_asWritten;
};

/// \a node as the file writes it. A character that XML cannot hold is kept as U+FFFD, so that the text stays
/// well-formed and a slip in it stays one.
QString xmlOf(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return ZDomUtil::withoutForbiddenCharacters(text, QChar::ReplacementCharacter);
}

/// Whether the measuring leaves out \a element, a section or a level: for an attribute whose name is a slip, or a
/// value that is not finite, which as a row would read as another value.
bool isLeftOut(const QDomElement &element)
{
    if (element.tagName() == Tag::Section) {
        const QString beginValue = element.attribute(Attribute::BeginValue);
        return !ZNameSlip::misnamedAttributes(element, SectionAttributes).isEmpty() || isNonFinite(beginValue)
            || isNonFinite(element.attribute(Attribute::EndValue, beginValue));
    }
    return !ZNameSlip::misnamedAttributes(element, LevelAttributes).isEmpty() || isNonFinite(element.text());
}

/// A row without cells stands for a section or level that is left out.
Row readSection(const QDomElement &section)
{
    if (isLeftOut(section))
        return {};
    // A section without its begin value begins at 0, as the measuring reads it.
    const QString beginValue = section.attribute(Attribute::BeginValue, QStringLiteral("0"));
    const Row row =
        RowCells()
            .frequency(ZLimitModel::BeginFrequencyColumn, section, Attribute::BeginFrequency,
                       fractionalHertz(section, Attribute::BeginFrequency), Reads::unsignedFinite)
            .frequency(ZLimitModel::EndFrequencyColumn, section, Attribute::EndFrequency,
                       fractionalHertz(section, Attribute::EndFrequency), Reads::unsignedFinite)
            .text(ZLimitModel::BeginValueColumn, valueCell(beginValue))
            .text(ZLimitModel::EndValueColumn, valueCell(section.attribute(Attribute::EndValue, beginValue)))
            .text(ZLimitModel::InterpolationColumn, interpolationCell(section, sectionMode(section)))
            .row();
    QStandardItem *begin = row.at(ZLimitModel::BeginFrequencyColumn);
    if (!begin->data(ZLimitModel::AsWrittenRole).toBool() && begin->text().toDouble() <= 0.0)
        begin->setData(true, ZLimitModel::SectionFromZeroRole);
    return row;
}

Row readLevel(const QDomElement &level)
{
    if (isLeftOut(level))
        return {};
    return RowCells()
        .frequency(ZLimitModel::EndFrequencyColumn, level, Attribute::Frequency,
                   unsignedHertz(level, Attribute::Frequency), Reads::unsignedWhole)
        .text(ZLimitModel::EndValueColumn, valueCell(level.text()))
        .text(ZLimitModel::InterpolationColumn, interpolationCell(level, levelMode(level)))
        .row();
}

/// What of the children of \a parent, a limit's element or the file's root, the measuring leaves out, as the XML that
/// the file writes it in: a comment, a text, an element that none reads, and of a limit a section or level that is
/// misnamed.
QString keptOf(const QDomElement &parent)
{
    const bool ofLimit = parent.tagName() == Tag::Limit;
    const auto isKept = [ofLimit](const QDomNode &node) {
        if (node.isComment())
            return true;
        if (node.isText() || node.isCDATASection())
            return !node.nodeValue().trimmed().isEmpty();
        const QDomElement element = node.toElement();
        if (element.isNull())
            return false;
        const QString tag = element.tagName();
        if (!ofLimit)
            return tag != Tag::Limit;
        if (tag == Tag::Section || tag == Tag::Level)
            return isLeftOut(element);
        return tag != Tag::Description;
    };
    QString kept;
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (isKept(child))
            kept += xmlOf(child);
    }
    return kept;
}

void appendRows(QStandardItem *item, const QDomElement &parent, const QString &tag, Row (*read)(const QDomElement &))
{
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag)) {
        if (const Row row = read(child); !row.isEmpty())
            item->appendRow(row);
    }
}

Row readLimit(const QDomElement &limit)
{
    Row row = RowCells()
                  .text(ZLimitModel::NameColumn, limit.attribute(Attribute::Name))
                  .frequency(ZLimitModel::BeginColumn, limit, Attribute::Begin, unsignedHertz(limit, Attribute::Begin),
                             Reads::signedWhole)
                  // A negative end reverses the range for the measuring; taken for none, it was saved as 30 GHz.
                  .frequency(ZLimitModel::EndColumn, limit, Attribute::End,
                             signedHertz(limit, Attribute::End, DefaultEndHertz), Reads::signedWhole)
                  .text(ZLimitModel::UnitColumn, limit.attribute(Attribute::Unit, QString::number(DefaultUnit)))
                  .text(ZLimitModel::DescriptionColumn, description(limit))
                  .text(ZLimitModel::ColorColumn, limit.attribute(Attribute::Color))
                  .row();
    QStandardItem *name = row.at(ZLimitModel::NameColumn);
    name->setColumnCount(ZLimitModel::ColumnCount);
    appendRows(name, limit, Tag::Section, readSection);
    appendRows(name, limit, Tag::Level, readLevel);
    if (const QString kept = keptOf(limit); !kept.isEmpty())
        name->setData(kept, ZLimitModel::KeptRole);
    QVariantMap attributes;
    const QDomNamedNodeMap all = limit.attributes();
    for (int i = 0; i < all.count(); ++i) {
        if (!LimitAttributes.contains(all.item(i).nodeName()))
            attributes.insert(all.item(i).nodeName(), all.item(i).nodeValue());
    }
    if (!attributes.isEmpty())
        name->setData(attributes, ZLimitModel::KeptAttributesRole);
    return row;
}

/// The cells of one row, in the forms that they have in the file.
class Cells
{
public:
    explicit Cells(const QModelIndex &row)
        : m_row(row)
    {
    }

    double number(int column) const { return cell(column).toDouble(); }
    QString text(int column) const { return cell(column).toString(); }
    QString value(int column) const { return valueCell(text(column)); }
    /// Whether the cell holds a frequency that the measuring cannot read, which was kept as the file wrote it.
    bool holdsSlip(int column) const
    {
        return m_row.siblingAtColumn(column).data(ZLimitModel::AsWrittenRole).toBool()
            || !ZNumberText::toFinite(text(column));
    }
    QString mode() const
    {
        bool isNumber = false;
        const uint mode = cell(ZLimitModel::InterpolationColumn).toUInt(&isNumber);
        return isNumber ? QString::number(mode) : text(ZLimitModel::InterpolationColumn);
    }
    qint64 wholeHertz(int column) const
    {
        return (ZFrequency(number(column), ZFrequency::MHz) + HalfHertz).wholeHertz();
    }
    QString hertz(int column) const { return holdsSlip(column) ? text(column) : QString::number(wholeHertz(column)); }
    bool isSection() const { return ZLimitModel::isSection(m_row); }
    bool beginsAtZero() const
    {
        return m_row.siblingAtColumn(ZLimitModel::BeginFrequencyColumn).data(ZLimitModel::SectionFromZeroRole).toBool();
    }

private:
    QVariant cell(int column) const { return m_row.siblingAtColumn(column).data(); }

    QModelIndex m_row;
};

/// Writes \a xml, kept as the file wrote it, into the element that \a writer has begun.
void writeKept(QXmlStreamWriter &writer, const QString &xml)
{
    if (xml.isEmpty())
        return;
    writer.writeCharacters(QString()); // Ends the start tag that may still be open.
    writer.device()->write(xml.toUtf8());
}

void writeSection(QXmlStreamWriter &writer, const Cells &cells)
{
    writer.writeEmptyElement(Tag::Section);
    const int begin = ZLimitModel::BeginFrequencyColumn;
    const qint64 lowest = cells.beginsAtZero() ? 0 : LowestSectionBeginHertz;
    writer.writeAttribute(Attribute::BeginFrequency, cells.holdsSlip(begin)
                                                         ? cells.text(begin)
                                                         : QString::number(std::max(cells.wholeHertz(begin), lowest)));
    writer.writeAttribute(Attribute::EndFrequency, cells.hertz(ZLimitModel::EndFrequencyColumn));
    writer.writeAttribute(Attribute::BeginValue, cells.value(ZLimitModel::BeginValueColumn));
    writer.writeAttribute(Attribute::EndValue, cells.value(ZLimitModel::EndValueColumn));
    writer.writeAttribute(Attribute::Interpolation, cells.mode());
}

void writeLevel(QXmlStreamWriter &writer, const Cells &cells)
{
    writer.writeStartElement(Tag::Level);
    writer.writeAttribute(Attribute::Frequency, cells.hertz(ZLimitModel::EndFrequencyColumn));
    writer.writeAttribute(Attribute::Interpolation, cells.mode());
    writer.writeCharacters(cells.value(ZLimitModel::EndValueColumn));
    writer.writeEndElement();
}

void writeLimit(QXmlStreamWriter &writer, const QModelIndex &limit)
{
    const Cells cells(limit);
    writer.writeStartElement(Tag::Limit);
    writer.writeAttribute(Attribute::Name, cells.text(ZLimitModel::NameColumn));
    writer.writeAttribute(Attribute::Begin, cells.hertz(ZLimitModel::BeginColumn));
    writer.writeAttribute(Attribute::End, cells.hertz(ZLimitModel::EndColumn));
    writer.writeAttribute(Attribute::Unit, cells.text(ZLimitModel::UnitColumn));
    writer.writeAttribute(Attribute::Description, cells.text(ZLimitModel::DescriptionColumn));
    writer.writeAttribute(Attribute::Color, cells.text(ZLimitModel::ColorColumn));
    const QVariantMap kept = limit.data(ZLimitModel::KeptAttributesRole).toMap();
    for (auto attribute = kept.cbegin(); attribute != kept.cend(); ++attribute)
        writer.writeAttribute(attribute.key(), attribute.value().toString());

    const QAbstractItemModel *model = limit.model();
    for (int row = 0; row < model->rowCount(limit); ++row) {
        const Cells child(model->index(row, 0, limit));
        if (child.isSection())
            writeSection(writer, child);
        else
            writeLevel(writer, child);
    }
    writeKept(writer, limit.data(ZLimitModel::KeptRole).toString());
    writer.writeEndElement();
}

QByteArray toXml(const ZLimitModel &model)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(Tag::Root);
    for (int row = 0; row < model.rowCount(); ++row)
        writeLimit(writer, model.index(row, ZLimitModel::NameColumn));
    writeKept(writer, model.invisibleRootItem()->data(ZLimitModel::KeptRole).toString());
    writer.writeEndDocument();
    return xml;
}

} // namespace

bool ZLimitModel::loadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists()) {
        emit loadError(tr("File '%1' does not exist").arg(fileName));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        emit loadError(tr("Could not read file '%1': %2").arg(fileName, file.errorString()));
        return false;
    }

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!ZDomUtil::setContent(document, &file, &message, &line, &column)) {
        emit loadError(tr("Could not parse file '%1': %2 (line %3, col %4)")
                           .arg(fileName, message, QString::number(line), QString::number(column)));
        return false;
    }

    clear();
    setUpColumns();
    appendRows(invisibleRootItem(), document.documentElement(), Tag::Limit, readLimit);
    if (const QString kept = keptOf(document.documentElement()); !kept.isEmpty())
        invisibleRootItem()->setData(kept, KeptRole);
    return true;
}

bool ZLimitModel::saveToFile(const QString &fileName)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString reason;
    if (ZFileUtil::saveAtomically(fileName, toXml(*this), &reason))
        return true;
    emit saveError(tr("Could not open file '%1': %2").arg(fileName, reason));
    return false;
}
