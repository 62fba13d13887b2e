// Which class stands for which page element.

#include "report/pages/ztrtchannelpowerpage.h"
#include "report/pages/ztrtdaylogpage.h"
#include "report/pages/ztrthistogrampage.h"
#include "report/pages/ztrtlimitpage.h"
#include "report/pages/ztrtspectrumpage.h"
#include "report/pages/ztrtstandardpage.h"
#include "report/pages/ztrtwaterfallpage.h"
#include "report/ztrtdocument.h"

// Both maps are filled together in registerPageBuilders() and so hold the same tags: this one
// serves the making of pages, the other the describing of scenes.
QMap<QString, ZTrtDocument::PageBuilder> ZTrtDocument::m_pageBuilders;
QMap<QString, ZTrtDocument::TemplateBuilder> ZTrtDocument::m_templateBuilders;

void ZTrtDocument::registerDefaultPageClasses()
{
    const QString spectrumTag = QStringLiteral("spectrumpage");
    // This one tag stands for the whole set. A class registered under it beforehand keeps all the
    // defaults out, while one under another default tag is replaced by the first call here.
    if (m_pageBuilders.contains(spectrumTag))
        return;

    registerPageClass<ZTrtStandardPage>(QStringLiteral("titlepage"));
    registerPageClass<ZTrtStandardPage>(QStringLiteral("custompage"));
    registerPageClass<ZTrtSpectrumPage>(spectrumTag);
    registerPageClass<ZTrtLimitPage>(QStringLiteral("limitpage"));
    registerPageClass<ZTrtWaterfallPage>(QStringLiteral("waterfallpage"));
    registerPageClass<ZTrtHistogramPage>(QStringLiteral("histogrampage"));
    registerPageClass<ZTrtChannelpowerPage>(QStringLiteral("channelpowerpage"));
    registerPageClass<ZTrtDaylogPage>(QStringLiteral("daylogpage"));
}

bool ZTrtDocument::registerPageBuilders(const QString &tag, PageBuilder pageBuilder, TemplateBuilder templateBuilder)
{
    // Has to be asked before the insertion, which overwrites an existing entry and would make
    // every tag look known.
    const bool isNew = !m_pageBuilders.contains(tag);
    m_pageBuilders.insert(tag, pageBuilder);
    m_templateBuilders.insert(tag, templateBuilder);
    return isNew;
}
