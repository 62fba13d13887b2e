#include "report/ztrtfiles.h"

#include "core/util/zfileutil.h"
#include "report/pages/ztrtpage.h"
#include "report/ztrtdocument.h"
#include "report/ztrtmarkup_p.h"
#include "report/ztrtobject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <QtConcurrentMap>

#include <optional>
#include <vector>

namespace {

bool saveFile(const QByteArray &content, const QString &path, QString *failure)
{
    QString reason;
    if (ZFileUtil::saveAtomically(path, content, &reason))
        return true;
    *failure = QCoreApplication::translate("ZTrtFiles", "Could not write %1: %2").arg(path, reason);
    return false;
}

/// A picture encoded for its file, or none where it could not be.
using Encoded = std::optional<QByteArray>;

Encoded encodeImage(const QImage &image, const QString &path)
{
    // In memory first: the PNG writer leaks when its device fails.
    QBuffer encoded;
    if (image.save(&encoded, QFileInfo(path).suffix().toLatin1().constData()))
        return encoded.data();
    return std::nullopt;
}

/**
 * Names the pictures that the pages have rendered after the report's file, "site.html" giving "site_scene_1.png", so
 * that each of several reports in one folder keeps its own, and lets the links of @p report follow, percent-encoded
 * where the name holds what a URL does not take as it stands ("site #2.html" links "site%20%232_scene_1.png"). Files of
 * the template's author (null images) keep their names.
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
                // A link is a URL, in which "#" or "?" in the report's name would end the path, and the picture be
                // missing from the page.
                if (!images.value(link).isNull())
                    element.setAttribute(QLatin1String(attribute),
                                         QString::fromLatin1(QUrl::toPercentEncoding(stem + link)));
            }
        }
    }
    return named;
}

/**
 * The pictures in the folder of @p reportPath that the page there now links and that a report named so gave it: those
 * that a report of another template or recording, which replaces the page, may not write again. Files of the
 * template's author, and of other reports, are not among them.
 */
QStringList earlierPictures(const QString &reportPath)
{
    QFile page(reportPath);
    QDomDocument earlier;
    if (!page.open(QIODevice::ReadOnly) || !earlier.setContent(&page))
        return {};
    const QString stem = QFileInfo(reportPath).completeBaseName() + QLatin1Char('_');
    const QDir folder = QFileInfo(reportPath).dir();
    QStringList pictures;
    for (const char *tag : ZTrtMarkup::LinkTags) {
        for (const QDomElement &element : ZTrtObject::findElements(earlier.documentElement(), QLatin1String(tag))) {
            for (const char *attribute : ZTrtMarkup::LinkAttributes) {
                const QString link = QUrl::fromPercentEncoding(element.attribute(QLatin1String(attribute)).toLatin1());
                if (link.startsWith(stem) && ZTrtPage::isImageName(link.mid(stem.size()))
                    && !pictures.contains(folder.filePath(link)))
                    pictures << folder.filePath(link);
            }
        }
    }
    return pictures;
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
    const QStringList earlier = earlierPictures(path);
    QStringList written;
    const auto fail = [&] {
        for (const QString &file : std::as_const(written))
            QFile::remove(file);
        if (!written.isEmpty())
            QFile::remove(path);
        return false;
    };
    // A null image stands for a file of the template's author. The others are encoded side by side, as each takes
    // long, and written in their order.
    struct Picture
    {
        QString file;
        QImage image;
        Encoded encoded;
    };
    std::vector<Picture> pictures;
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        if (!it.value().isNull())
            pictures.push_back({folder.filePath(it.key()), it.value(), std::nullopt});
    }
    QtConcurrent::blockingMap(pictures,
                              [](Picture &picture) { picture.encoded = encodeImage(picture.image, picture.file); });
    for (const Picture &picture : pictures) {
        const QString &file = picture.file;
        if (!picture.encoded) {
            *failure = QCoreApplication::translate("ZTrtFiles", "Could not encode the picture %1").arg(file);
            return fail();
        }
        if (!saveFile(*picture.encoded, file, failure))
            return fail();
        written << file;
    }
    if (!saveDocument(report, path, failure))
        return fail();
    // Left beside the new page, a picture of another measurement would pass for one of it.
    for (const QString &file : earlier) {
        if (!written.contains(file))
            QFile::remove(file);
    }
    return true;
}
