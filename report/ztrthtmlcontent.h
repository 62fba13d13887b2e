#pragma once

#include "report/ztrtobject.h"

#include <QDomDocument>

/// Free markup: a copy of all child nodes of one element, which outlives the document that they came from.
class ZREPORT_EXPORT ZTrtHtmlContent : public ZTrtObject
{
    Q_OBJECT

public:
    explicit ZTrtHtmlContent(QObject *parent = nullptr);

    void reset() override;
    bool isNull() const override;
    void setTemplate(const QDomElement &element) override;
    /// Replaces the children of \a element.
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// Nodes of every type, in document order.
    QList<QDomNode> elements() const { return m_elements; }

private:
    QDomDocument m_document; ///< Owns the copies.
    QList<QDomNode> m_elements;
};
