#pragma once

#include "report/ztrtassembly.h"

#include <QPointer>

class ZGraphicsScene;
class ZReplayProcessor;
class ZTrtPageElement;

/// The base of every page of a report: an assembly with a title, between the document's header and footer.
///
/// The document calls setTemplate(), setHeader() and setFooter() when it loads a template. For each report it calls
/// setProcessor() before the replay, updateContent() after it, and result() when the host asks.
class ZREPORT_EXPORT ZTrtPage : public ZTrtAssembly
{
    Q_OBJECT

public:
    explicit ZTrtPage(QObject *parent = nullptr);
    ~ZTrtPage() override;

    /// Also forgets header and footer.
    void reset() override;
    bool isNull() const override;
    /// Begins with reset().
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;
    QDomDocument result(QMap<QString, QImage> &images) override;

    /// The tag under which a page without a templateNode() is saved.
    virtual QString defaultTagName() const;
    /// \a processor is borrowed. Null unbinds the page, which keeps what updateContent() has made.
    virtual void setProcessor(ZReplayProcessor *processor);
    /// Builds the main content from what the replay has delivered.
    virtual void updateContent() = 0;

    /// Both are borrowed, and may be null.
    void setHeader(ZTrtPageElement *header);
    void setFooter(ZTrtPageElement *footer);
    /// Plain text.
    QString title() const { return m_title; }

    /// Counts from 1 through all reports of the process, so that no two pictures get the same name.
    static int getNextImageNumber();
    /// The name of a new picture of a page, such as "scene_3.png" for @p kind "scene", with getNextImageNumber().
    static QString nextImageName(QLatin1String kind);
    /// Whether @p link has the form of the names that pages give their pictures, whether or not one has it yet.
    static bool isImageName(const QString &link);
    /// Returns false: only the pages that show a scene can be generated from one.
    static bool createTemplateFromScene(ZGraphicsScene *scene, QDomElement &element);

private:
    QString m_title;
    QPointer<ZTrtPageElement> m_header;
    QPointer<ZTrtPageElement> m_footer;
};
