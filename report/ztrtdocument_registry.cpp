// Which class stands for which page element.

#include "report/pages/ztrtspectrumpage.h"
#include "report/pages/ztrtstandardpage.h"
#include "report/ztrtdocument.h"

QMap<QString, ZTrtDocument::PageBuilder> ZTrtDocument::m_pageBuilders;
QMap<QString, ZTrtDocument::TemplateBuilder> ZTrtDocument::m_templateBuilders;

void ZTrtDocument::registerDefaultPageClasses()
{
    const QString spectrumTag = QStringLiteral("spectrumpage");
    if (m_pageBuilders.contains(spectrumTag))
        return;

    registerPageClass<ZTrtStandardPage>(QStringLiteral("titlepage"));
    registerPageClass<ZTrtStandardPage>(QStringLiteral("custompage"));
    registerPageClass<ZTrtSpectrumPage>(spectrumTag);
}

bool ZTrtDocument::registerPageBuilders(const QString &tag, PageBuilder pageBuilder, TemplateBuilder templateBuilder)
{
    const bool isNew = !m_pageBuilders.contains(tag);
    m_pageBuilders.insert(tag, pageBuilder);
    m_templateBuilders.insert(tag, templateBuilder);
    return isNew;
}
