/*
 * Keeps a page's free markup in two forms: the content as the template gives it, which is written
 * back, and, where names of child elements are slips, a second one with notices above a copy of
 * that content, which is shown instead. Reading a template rebuilds the second from the first.
 */
#include "report/pages/ztrtstandardpage.h"

#include "report/ztrthtmlcontent.h"
#include "report/ztrtmarkup_p.h"

#include <utility>

ZTrtStandardPage::ZTrtStandardPage(QObject *parent)
    : ZTrtPage(parent)
    , m_content(createChild<ZTrtHtmlContent>())
{
}

bool ZTrtStandardPage::isNull() const
{
    // A notice alone makes the page non-null, even where the content is null.
    return ZTrtPage::isNull() && m_content->isNull() && !m_shown;
}

void ZTrtStandardPage::setTemplate(const QDomElement &element)
{
    ZTrtPage::setTemplate(element);
    m_content->setTemplate(element.firstChildElement(QStringLiteral("content")));

    // A "contnet" would leave the page empty, and a "tilte" the report without its title, without a word.
    delete std::exchange(m_shown, nullptr);
    const QStringList slips = childSlipNotices(element, {QStringLiteral("content"), QStringLiteral("title"),
                                                         QStringLiteral("pretext"), QStringLiteral("posttext")});
    // m_shown stays null here, so mainContent() falls back to m_content.
    if (slips.isEmpty())
        return;
    QDomDocument scratch;
    QDomElement container = scratch.createElement(QStringLiteral("div"));
    for (const QString &notice : slips)
        ZTrtMarkup::appendPageNotice(container, notice);
    for (const QDomNode &node : m_content->elements())
        ZTrtMarkup::appendCopy(container, node);
    m_shown = createChild<ZTrtHtmlContent>();
    m_shown->setTemplate(container);
}

QDomNode ZTrtStandardPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtPage::rewriteTemplateNode(element);
    // Taken from m_content even while m_shown is set, or the notices would end up in the template.
    if (!m_content->isNull())
        writeChild(*m_content, element, QStringLiteral("content"));
    return element;
}

const ZTrtHtmlContent *ZTrtStandardPage::mainContent(QMap<QString, QImage> & /*images*/)
{
    return m_shown ? m_shown : m_content;
}

QString ZTrtStandardPage::defaultTagName() const
{
    return QStringLiteral("custompage");
}

void ZTrtStandardPage::updateContent() { }

#include "moc_ztrtstandardpage.cpp"
