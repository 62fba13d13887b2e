/*
 * Turns the limits of a page's template into one block of HTML with its pictures. setTemplate()
 * creates the limits, setProcessor() binds them to a replay, and updateContent() lets each append
 * its part to a shared container and image map. mainContent() then hands out the result of the
 * last update, so it has to follow updateContent() to show new values.
 */
#include "report/pages/ztrtlimitpage.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/util/zdomutil.h"
#include "graphics/views/limits/zgraphicslimitscene.h"
#include "report/pages/ztrtlimit.h"
#include "report/ztrthtmlcontent.h"
#include "report/ztrtmarkup_p.h"

#include <utility>

namespace {

constexpr char LimitTag[] = "limit";

} // namespace

ZTrtLimitPage::ZTrtLimitPage(QObject *parent)
    : ZTrtPage(parent)
    , m_content(createChild<ZTrtHtmlContent>())
{
}

void ZTrtLimitPage::reset()
{
    ZTrtPage::reset();
    // The member is emptied before the objects are deleted, so it never holds dangling pointers.
    qDeleteAll(std::exchange(m_limits, {}));
    m_childSlips.clear();
}

bool ZTrtLimitPage::isNull() const
{
    return ZTrtPage::isNull() && m_limits.isEmpty();
}

void ZTrtLimitPage::setTemplate(const QDomElement &element)
{
    ZTrtPage::setTemplate(element);
    m_limits = readChildren<ZTrtLimit>(element, LimitTag);
    m_childSlips = childSlipNotices(
        element, {LimitTag, QStringLiteral("title"), QStringLiteral("pretext"), QStringLiteral("posttext")});
}

QDomNode ZTrtLimitPage::rewriteTemplateNode(QDomElement element)
{
    ZTrtPage::rewriteTemplateNode(element);
    for (ZTrtLimit *limit : std::as_const(m_limits)) {
        if (!limit->isNull())
            writeChild(*limit, element, LimitTag);
    }
    return element;
}

bool ZTrtLimitPage::createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
{
    // The cast also yields null for a null scene, so nothing below runs without one.
    auto *limitScene = qobject_cast<ZGraphicsLimitScene *>(scene);
    if (!limitScene)
        return false;

    ZDomUtil::appendText(element, QStringLiteral("title"), scene->name());
    QDomElement limit = ZDomUtil::appendElement(element, LimitTag);
    ZTrtLimit::createTemplateFromScene(limitScene, limit);
    return true;
}

void ZTrtLimitPage::setProcessor(ZReplayProcessor *processor)
{
    // Without a processor there is no zone to ask for, and the null passed on unbinds each limit's
    // scene.
    for (ZTrtLimit *limit : std::as_const(m_limits))
        limit->setProcessor(processor, processor ? processor->recordingTimeZone() : QTimeZone());
}

void ZTrtLimitPage::updateContent()
{
    QDomDocument scratch;
    QDomElement container = scratch.createElement(QStringLiteral("div"));
    // The pictures of the last run go first, since each run numbers its own anew and the old ones
    // would pile up.
    m_images.clear();
    for (const QString &notice : std::as_const(m_childSlips))
        ZTrtMarkup::appendPageNotice(container, notice);
    for (ZTrtLimit *limit : std::as_const(m_limits))
        limit->updateContent(container, m_images);
    m_content->setTemplate(container);
}

const ZTrtHtmlContent *ZTrtLimitPage::mainContent(QMap<QString, QImage> &images)
{
    // Also over a link of the template to such a name, which an earlier page may have collected.
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it)
        images.insert(it.key(), it.value());
    return m_content;
}

#include "moc_ztrtlimitpage.cpp"
