#include "data/models/zlimitmodel.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMap>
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

/// A value that is no number, such as "40,5" or one with a typographic minus, stays as it was written, so that saving
/// keeps it: as 0 it would be a limit, where the measuring leaves it out and says so. An empty one is 0.
QString valueCell(const QString &text)
{
    return ZNumberText::toDouble(text) || text.trimmed().isEmpty() ? QString::number(number(text)) : text;
}

Row rowOf(const QMap<int, QString> &cells)
{
    Row row;
    for (int column = 0; column < ZLimitModel::ColumnCount; ++column)
        row.append(cells.contains(column) ? new QStandardItem(cells[column]) : new QStandardItem);
    return row;
}

/// A row without cells stands for a section or level that is left out.
Row readSection(const QDomElement &section)
{
    const QString beginValue = section.attribute(Attribute::BeginValue);
    if (isNonFinite(beginValue) || isNonFinite(section.attribute(Attribute::EndValue, beginValue)))
        return {};
    return rowOf({
        {ZLimitModel::BeginFrequencyColumn, frequencyCell(fractionalHertz(section, Attribute::BeginFrequency))},
        {ZLimitModel::EndFrequencyColumn, frequencyCell(fractionalHertz(section, Attribute::EndFrequency))},
        {ZLimitModel::BeginValueColumn, valueCell(beginValue)},
        {ZLimitModel::EndValueColumn, valueCell(section.attribute(Attribute::EndValue, beginValue))},
        {ZLimitModel::InterpolationColumn, QString::number(sectionMode(section))},
    });
}

Row readLevel(const QDomElement &level)
{
    if (isNonFinite(level.text()))
        return {};
    return rowOf({
        {ZLimitModel::EndFrequencyColumn, frequencyCell(unsignedHertz(level, Attribute::Frequency))},
        {ZLimitModel::EndValueColumn, valueCell(level.text())},
        {ZLimitModel::InterpolationColumn, QString::number(levelMode(level))},
    });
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
    Row row = rowOf({
        {ZLimitModel::NameColumn, limit.attribute(Attribute::Name)},
        {ZLimitModel::BeginColumn, frequencyCell(unsignedHertz(limit, Attribute::Begin))},
        {ZLimitModel::EndColumn, frequencyCell(unsignedHertz(limit, Attribute::End, DefaultEndHertz))},
        {ZLimitModel::UnitColumn, limit.attribute(Attribute::Unit, QString::number(DefaultUnit))},
        {ZLimitModel::DescriptionColumn, description(limit)},
        {ZLimitModel::ColorColumn, limit.attribute(Attribute::Color)},
    });
    QStandardItem *name = row.at(ZLimitModel::NameColumn);
    name->setColumnCount(ZLimitModel::ColumnCount);
    appendRows(name, limit, Tag::Section, readSection);
    appendRows(name, limit, Tag::Level, readLevel);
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
    QString mode() const { return QString::number(cell(ZLimitModel::InterpolationColumn).toUInt()); }
    qint64 wholeHertz(int column) const
    {
        return (ZFrequency(number(column), ZFrequency::MHz) + HalfHertz).wholeHertz();
    }
    QString hertz(int column) const { return QString::number(wholeHertz(column)); }

private:
    QVariant cell(int column) const { return m_row.siblingAtColumn(column).data(); }

    QModelIndex m_row;
};

void writeSection(QXmlStreamWriter &writer, const Cells &cells)
{
    writer.writeEmptyElement(Tag::Section);
    writer.writeAttribute(
        Attribute::BeginFrequency,
        QString::number(std::max(cells.wholeHertz(ZLimitModel::BeginFrequencyColumn), LowestSectionBeginHertz)));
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

    const QAbstractItemModel *model = limit.model();
    for (int row = 0; row < model->rowCount(limit); ++row) {
        const Cells child(model->index(row, 0, limit));
        if (child.number(ZLimitModel::BeginFrequencyColumn) > 0)
            writeSection(writer, child);
        else
            writeLevel(writer, child);
    }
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
