/*
 * Reads the "field" elements of a page header or footer into child objects, lays them out as three
 * columns of tables and writes them back. setTemplate() starts from reset() and fills m_fields,
 * which rewriteTemplateNode() saves and mainContent() turns into markup. A null m_columns is the
 * sign that this markup has yet to be built, so a reset must empty it too.
 */
#include "report/ztrtpageelement.h"

#include "core/util/zdomutil.h"
#include "report/ztrthtmlcontent.h"
#include "report/ztrtmarkup_p.h"
#include "report/ztrtpageelementfield.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char FieldTag[] = "field";

} // namespace

ZTrtPageElement::ZTrtPageElement(QObject *parent)
    : ZTrtAssembly(parent)
    , m_columns(createChild<ZTrtHtmlContent>())
{
}

void ZTrtPageElement::reset()
{
    ZTrtAssembly::reset();
    // The list is emptied before its objects are deleted, so m_fields never holds a dangling
    // pointer.
    qDeleteAll(std::exchange(m_fields, {}));
}

bool ZTrtPageElement::isNull() const
{
    return ZTrtAssembly::isNull()
        && std::all_of(m_fields.begin(), m_fields.end(), [](const auto *field) { return field->isNull(); });
}

void ZTrtPageElement::setTemplate(const QDomElement &element)
{
    reset();
    ZTrtAssembly::setTemplate(element);
    // Assigning the list drops only pointers: without the reset() above, the fields of an earlier
    // template would live on as children.
    m_fields = readChildren<ZTrtPageElementField>(element, FieldTag);
}

QDomNode ZTrtPageElement::rewriteTemplateNode(QDomElement element)
{
    ZTrtAssembly::rewriteTemplateNode(element);
    for (ZTrtPageElementField *field : std::as_const(m_fields))
        writeChild(*field, element, FieldTag);
    return element;
}

const ZTrtHtmlContent *ZTrtPageElement::mainContent(QMap<QString, QImage> & /*images*/)
{
    if (m_fields.isEmpty())
        return nullptr;

    if (m_columns->isNull()) {
        QDomDocument scratch;
        const QDomElement columns = scratch.createElement(QStringLiteral("div"));
        for (const Qt::Alignment position : {Qt::AlignRight, Qt::AlignCenter, Qt::AlignLeft})
            appendColumn(columns, position);
        m_columns->setTemplate(columns);
    }
    return m_columns;
}

void ZTrtPageElement::appendColumn(const QDomElement &parent, Qt::Alignment position) const
{
    const QDomElement column = ZTrtMarkup::appendWithClass(
        parent, QStringLiteral("div"), QLatin1String("field-") + ZTrtPageElementField::positionName(position));
    const QDomElement table = ZDomUtil::appendElement(column, QStringLiteral("table"));
    ZTrtMarkup::appendHeaderRow(table, {QStringLiteral(" ")});

    for (const ZTrtPageElementField *field : m_fields) {
        // Fields of one column keep their template order: left, right, left gives two rows in the
        // left table and one in the right. A column without fields still gets its header row.
        if (field->position() != position)
            continue;
        const QDomElement row = ZDomUtil::appendElement(table, QStringLiteral("tr"));
        ZTrtMarkup::appendCell(row, field->label());
        QDomElement cell = ZDomUtil::appendElement(row, QStringLiteral("td"));
        insertHtmlContent(cell, QDomNode(), field->content());
    }
}

bool ZTrtPageElement::keepsAsMarkup(const QDomElement &descendant) const
{
    // The walk starts at the parent, so this loop does not count an outermost field as markup. A
    // field nested in another does count, as it is saved with the outer one's content.
    for (QDomNode ancestor = descendant.parentNode(); !ancestor.isNull() && ancestor != templateNode();
         ancestor = ancestor.parentNode()) {
        if (ancestor.nodeName() == QLatin1String(FieldTag))
            return true;
    }
    return ZTrtAssembly::keepsAsMarkup(descendant);
}

void ZTrtPageElement::createDefaultTemplate(QDomElement &element)
{
    QDomDocument document = element.ownerDocument();
    element.appendChild(
        document.createComment(QStringLiteral("%1 fields will show up on every page").arg(element.tagName())));

    for (const Qt::Alignment position : {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight}) {
        QDomElement field = ZDomUtil::appendElement(element, FieldTag);
        field.setAttribute(QStringLiteral("label"), QLatin1String(""));
        field.setAttribute(QStringLiteral("position"), ZTrtPageElementField::positionName(position));
        field.appendChild(document.createComment(QStringLiteral("add content here")));
    }
}

#include "moc_ztrtpageelement.cpp"
