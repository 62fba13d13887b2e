#pragma once

#include "report/pages/ztrtpage.h"

/// A "titlepage" or "custompage": it shows the free markup of its "content".
class ZREPORT_EXPORT ZTrtStandardPage : public ZTrtPage
{
    Q_OBJECT

public:
    explicit ZTrtStandardPage(QObject *parent = nullptr);

    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;
    const ZTrtHtmlContent *mainContent(QMap<QString, QImage> &images) override;
    QString defaultTagName() const override;
    /// Does nothing: the content does not depend on the recording.
    void updateContent() override;

private:
    ZTrtHtmlContent *const m_content;
    /// The content below what the page says of the slips in its children's names; null where there are none.
    ZTrtHtmlContent *m_shown = nullptr;
};
