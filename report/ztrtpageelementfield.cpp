/*
 * Holds one field's label, column and markup between reading and saving. positionName() gives the
 * words for both directions, so a column that was read is saved under the same word.
 */
#include "report/ztrtpageelementfield.h"

#include "report/ztrthtmlcontent.h"

ZTrtPageElementField::ZTrtPageElementField(QObject *parent)
    : ZTrtObject(parent)
    , m_content(createChild<ZTrtHtmlContent>())
{
}

void ZTrtPageElementField::reset()
{
    ZTrtObject::reset();
    m_position = Qt::AlignLeft;
    m_label.clear();
}

bool ZTrtPageElementField::isNull() const
{
    return m_label.isEmpty() && m_content->isNull();
}

void ZTrtPageElementField::setTemplate(const QDomElement &element)
{
    if (element.isNull())
        return;

    m_label = element.attribute(QStringLiteral("label"));
    for (const Qt::Alignment position : {Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight}) {
        // A word that matches none of the three leaves m_position unchanged, which is left in a
        // new or reset field.
        if (element.attribute(QStringLiteral("position")) == positionName(position))
            m_position = position;
    }
    m_content->setTemplate(element);
    rememberTokens(element);
}

QDomNode ZTrtPageElementField::rewriteTemplateNode(QDomElement element)
{
    setAttributeUnlessEmpty(element, QStringLiteral("label"), m_label);
    element.setAttribute(QStringLiteral("position"), positionName(m_position));
    m_content->rewriteTemplateNode(element);
    // This comes last: a position of "%SIDE%" reads as left and is written as "left" above, until
    // the token replaces it here.
    return restoreTokens(element);
}

QString ZTrtPageElementField::positionName(Qt::Alignment position)
{
    if (position == Qt::AlignCenter)
        return QStringLiteral("center");
    return position == Qt::AlignRight ? QStringLiteral("right") : QStringLiteral("left");
}

#include "moc_ztrtpageelementfield.cpp"
