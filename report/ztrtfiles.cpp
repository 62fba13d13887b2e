#include "report/ztrtfiles.h"

#include "core/util/zfileutil.h"
#include "report/ztrtdocument.h"
#include "report/ztrtmarkup_p.h"
#include "report/ztrtobject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

bool saveFile(const QByteArray &content, const QString &path, QString *failure)
{
    QString reason;
    if (ZFileUtil::saveAtomically(path, content, &reason))
        return true;
    *failure = QCoreApplication::translate("ZTrtFiles", "Could not write %1: %2").arg(path, reason);
    return false;
}

bool saveImage(const QImage &image, const QString &path, QString *failure)
{
    // In memory first: the PNG writer leaks when its device fails.
    QBuffer encoded;
    if (image.save(&encoded, QFileInfo(path).suffix().toLatin1().constData()))
        return saveFile(encoded.data(), path, failure);
    *failure = QCoreApplication::translate("ZTrtFiles", "Could not encode the picture %1").arg(path);
    return false;
}

/**
 * Names the pictures that the pages have rendered after the report's file, "site.html" giving "site_scene_1.png", so
 * that each of several reports in one folder keeps its own, and lets the links of @p report follow. Files of the
 * template's author (null images) keep their names.
 */
QMap<QString, QImage> nameAfterReport(const QDomDocument &report, const QMap<QString, QImage> &images,
                                      const QString &reportPath)
{
    const QString stem = QFileInfo(reportPath).completeBaseName() + QLatin1Char('_');
    QMap<QString, QImage> named;
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        named.insert(it.value().isNull() ? it.key() : stem + it.key(), it.value());

    for (const char *tag : ZTrtMarkup::LinkTags) {
        for (QDomElement element : ZTrtObject::findElements(report.documentElement(), QLatin1String(tag))) {
            for (const char *attribute : ZTrtMarkup::LinkAttributes) {
                const QString link = element.attribute(QLatin1String(attribute));
                if (!images.value(link).isNull())
                    element.setAttribute(QLatin1String(attribute), stem + link);
            }
        }
    }
    return named;
}

} // namespace

bool ZTrtFiles::saveDocument(const QDomDocument &document, const QString &path, QString *failure)
{
    // QDomNode::EncodingFromTextStream would write this too, but leave out the document type.
    constexpr char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    return saveFile(Declaration + ZTrtMarkup::serialize(document), path, failure);
}

bool ZTrtFiles::saveReport(ZTrtDocument &document, const QString &path, QString *failure)
{
    QMap<QString, QImage> rendered;
    const QDomDocument report = document.result(rendered);
    const QMap<QString, QImage> images = nameAfterReport(report, rendered, path);

    // The page comes last, so that no page is left that shows pictures which are not there. What a failed report
    // wrote goes again, and so does an earlier page of the same name, whose pictures it may have replaced.
    const QDir folder = QFileInfo(path).dir();
    QStringList written;
    const auto fail = [&] {
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        if (!written.isEmpty())
            QFile::remove(path);
        return false;
    };
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        // A null image stands for a file of the template's author.
        if (it.value().isNull())
            continue;
        const QString file = folder.filePath(it.key());
        if (!saveImage(it.value(), file, failure))
            return fail();
        written << file;
    }
    return saveDocument(report, path, failure) || fail();
}
