#include "report/pages/ztrtstandardpage.h"

#include "report/ztrthtmlcontent.h"

ZTrtStandardPage::ZTrtStandardPage(QObject *parent)
    : ZTrtPage(parent)
    , m_content(createChild<ZTrtHtmlContent>())
{
}

bool ZTrtStandardPage::isNull() const
{
    return ZTrtPage::isNull() && m_content->isNull();
}

void ZTrtStandardPage::setTemplate(const QDomElement &element)
{
    ZTrtPage::setTemplate(element);
    m_content->setTemplate(element.firstChildElement(QStringLiteral("content")));
}

QDomNode ZTrtStandardPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtPage::rewriteTemplateNode(element);
    if (!m_content->isNull())
        writeChild(*m_content, element, QStringLiteral("content"));
    return element;
}

const ZTrtHtmlContent *ZTrtStandardPage::mainContent(QMap<QString, QImage> & /*images*/)
{
    return m_content;
}

QString ZTrtStandardPage::defaultTagName() const
{
    return QStringLiteral("custompage");
}

void ZTrtStandardPage::updateContent() { }

#include "moc_ztrtstandardpage.cpp"
