#pragma once

#include "report/ztrtobject.h"

#include <QDomDocument>
#include <QImage>

class ZTrtHtmlContent;

/// An element that renders a block of the report: its own main content, between the free markup of the template's
/// "pretext" and "posttext".
///
/// One *image map* is passed through the rendering of a whole report. Its keys are file names exactly as the markup
/// refers to them. A value is either a picture for the caller to save under that name, or a null image for a local file
/// that the caller has to provide.
class ZREPORT_EXPORT ZTrtAssembly : public ZTrtObject
{
    Q_OBJECT

public:
    explicit ZTrtAssembly(QObject *parent = nullptr);

    void reset() override;
    bool isNull() const override;
    /// Ignores a null \a element. Calls rememberTokens().
    void setTemplate(const QDomElement &element) override;
    /// Replaces the children of \a element by "pretext" and "posttext", as far as they hold anything.
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// The element that was last read.
    virtual QDomElement templateNode() const;
    /// A new document: a "div" with one paragraph each for pretext, main content and posttext.
    virtual QDomDocument result(QMap<QString, QImage> &images);
    /// Owned by the assembly; may be null. Adds the pictures that it shows to \a images.
    virtual const ZTrtHtmlContent *mainContent(QMap<QString, QImage> &images) = 0;

    /// Whether \a descendant lies in the pretext or the posttext of templateNode().
    bool keepsAsMarkup(const QDomElement &descendant) const override;

    /// Copies the nodes of \a content, which may be null, into \a parent: before \a reference if that is one of its
    /// children, and else at the end. Returns \a parent.
    static QDomElement insertHtmlContent(QDomElement &parent, const QDomNode &reference,
                                         const ZTrtHtmlContent *content);
    /// Adds a null image for each local file that the markup at \a node refers to and that \a images lacks.
    /// \a templateName, the tag of the element that the markup is from, is not kept: a null image holds no texts.
    static void insertExternalReferences(const QDomNode &node, QMap<QString, QImage> &images,
                                         const QString &templateName);

private:
    ZTrtHtmlContent *const m_pretext;
    ZTrtHtmlContent *const m_posttext;
    QDomDocument m_templateDocument; ///< A node does not keep its document alive.
    QDomElement m_templateNode;
};
