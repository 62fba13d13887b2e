#pragma once

#include "report/ztrtobject.h"
#include "report/ztrtvariable.h"

#include <QDomDocument>
#include <QImage>

#include <memory>

class QIODevice;
class ZGraphicsScene;
class ZReplayProcessor;
class ZSweep;
class ZTrtDocumentPrivate;
class ZTrtPage;

/// A report template (".trt", see docs/reports.md), and the engine that makes a report of it and a recording.
///
///     document.loadTemplateDocument(&file, values);
///     document.processData(processor, true);
///     // ... the event loop runs until processingFinished() ...
///     QMap<QString, QImage> images;
///     const QDomDocument report = document.result(images);
///
/// error() also reports what goes wrong in the pages, such as a limit that is not known. That does not end a report.
class ZREPORT_EXPORT ZTrtDocument : public ZTrtObject
{
    Q_OBJECT

public:
    /// What processingFinished() carries when the replay has not reached its end.
    static constexpr int Cancelled = -1;

    explicit ZTrtDocument(QObject *parent = nullptr);
    ~ZTrtDocument() override;

    // The template

    /// Reads a template and builds its pages, in place of those of an earlier one; a report that is being processed is
    /// cancelled then. \a device is opened if need be, and stays open.
    ///
    /// \a values are markup, by token name. If there are any, every token is replaced: by its value, or else by the
    /// template's default, or by nothing. Without values the tokens stay, as is needed for editing and saving.
    bool loadTemplateDocument(QIODevice *device, QMap<QString, QString> values = {});
    /// Writes the template as its elements have understood it, in UTF-8 unless it declares another encoding.
    /// \a device is opened if need be, and stays open.
    bool saveTemplateDocument(QIODevice *device);

    /// The pages that the template holds, with a tag registered here.
    int pageCount() const;
    /// That the template \a fileName holds no page, so that its report would be empty.
    static QString noPagesText(const QString &fileName);

    /// Copies without a parent of the variables that the template uses or defines, by token name.
    QMap<QString, ZTrtVariable> variables() const;
    /// Creates a variable that belongs to the document, and enters it into \a map under the token name \a name.
    ZTrtVariable *newVariable(const QString &name, QMap<QString, ZTrtVariable *> &map);

    /// Also cancels a report that is being processed.
    void reset() override;
    bool isNull() const override;
    /// \a element is the root of the template.
    void setTemplate(const QDomElement &element) override;
    /// Rewrites the elements of the loaded template in place. Those that it lacks are created after \a element.
    QDomNode rewriteTemplateNode(QDomElement element) override;

    /// A new template with a style sheet, a title page, and one page for each of \a scenes that shows it as it is set.
    static QDomDocument createTemplateFromSceneSetup(const QList<ZGraphicsScene *> &scenes);

    // The report

    /// Starts to replay the recording through the pages. False for a null \a processor and while a report is being
    /// processed; the processor then stays the caller's.
    ///
    /// With \a deleteProcessor it is deleted after the replay. Otherwise it has to outlive the pages, which stay bound
    /// to it: whenever it stops playing they complete their content again, and processingFinished() is emitted.
    bool processData(ZReplayProcessor *processor, bool deleteProcessor = false);
    /// The XHTML report from what the pages hold now. Adds to \a images; see ZTrtAssembly.
    QDomDocument result(QMap<QString, QImage> &images);

    /**
     * Sentences for the report's reader on what the report could not do: sweeps of the recording that it did not use
     * and why, tables and limits that it could not find. They stand where the template places %RECORDING_NOTES%, and
     * at the head of the first page where it places none. Replaces the earlier ones. What the document itself has to
     * say of its template, as a token that names no variable, follows them there, and has been told by error().
     */
    void setNotices(const QStringList &notices);
    QStringList notices() const;
    /// The recorded sweeps that the last processData() played through the pages; -1 before the first.
    int usedSweepCount() const;
    /// What the template names and is not known here, such as a limit; each one has been told by error().
    QStringList unresolvedNames() const;

    /// What %RECORDING_RECORD_COUNT% reads as until the report is made, when it becomes usedSweepCount().
    static QString usedSweepCountMark(int recordedSweeps);
    /// What %RECORDING_NOTES% reads as until the report is made, when it becomes the notices.
    static QString noticesMark();

    // The page classes of all documents

    /// Does nothing when "spectrumpage" is registered already.
    static void registerDefaultPageClasses();
    /// Makes \a Page the class for elements with this \a tag. False when it replaces another.
    template <typename Page>
    static bool registerPageClass(const QString &tag)
    {
        return registerPageBuilders(tag, &createPageObject<Page>, &createPageTemplateFromScene<Page>);
    }
    template <typename Page>
    static ZTrtPage *createPageObject(QObject *parent)
    {
        return new Page(parent);
    }
    /// False, with \a element untouched, when \a Page does not show scenes of that kind.
    template <typename Page>
    static bool createPageTemplateFromScene(ZGraphicsScene *scene, QDomElement &element)
    {
        return Page::createTemplateFromScene(scene, element);
    }

public slots:
    /// Stops the replay. The pages show what has been played so far.
    void cancelProcessing();

signals:
    void processedSweep(ZSweep &sweep);
    /// The index of the recorded sweep that is played next, five times a second.
    void progress(int position);
    /// The pages are complete. \a sweeps is the number of recorded sweeps, or Cancelled. A receiver may start the next
    /// report.
    void processingFinished(int sweeps);

private slots:
    void processorFinished(bool status);
    void emitProgress();

private:
    using PageBuilder = ZTrtPage *(*)(QObject *);
    using TemplateBuilder = bool (*)(ZGraphicsScene *, QDomElement &);

    static bool registerPageBuilders(const QString &tag, PageBuilder pageBuilder, TemplateBuilder templateBuilder);
    static QDomElement describeScene(ZGraphicsScene *scene, QDomDocument &document);

    QByteArray readTemplate(QIODevice *device);
    bool parseTemplate(const QByteArray &bytes, const QString &errorPattern);
    QMap<QString, ZTrtVariable *> detectVariables(const QByteArray &bytes, const QDomDocument &parsed);
    QByteArray substituteVariables(const QByteArray &bytes, const QMap<QString, QString> &values);
    QList<ZTrtPage *> setupPages(const QDomElement &root);
    void noteUnknownElement(const QString &tag);
    /// Tells the references of \a bytes, the template, to entities that XML does not know.
    void noteUnknownEntities(const QByteArray &bytes);
    /// Tells the first line of \a bytes, the template, that is not UTF-8 where the template is read as UTF-8.
    void noteBytesNotUtf8(const QByteArray &bytes);
    /// Tells the tokens of \a bytes, the template, that name a variable but are written otherwise than a token is.
    void noteMiswrittenTokens(const QByteArray &bytes);
    /// Tells the slips in the names of the attributes of the template's variables, below \a root.
    void noteVariableSlips(const QDomElement &root);
    /// Tells the slips of the fields of a header or footer, \a part: their elements' and attributes' names and their
    /// positions.
    void noteFieldSlips(const QDomElement &part);
    /// Tells each head, header or footer of \a root that is written more than once, of which the first alone is read.
    void noteRepeatedParts(const QDomElement &root);
    QDomNode updateVariableDefinitions();

    static QMap<QString, PageBuilder> m_pageBuilders;
    static QMap<QString, TemplateBuilder> m_templateBuilders;

    const std::unique_ptr<ZTrtDocumentPrivate> d;
};
