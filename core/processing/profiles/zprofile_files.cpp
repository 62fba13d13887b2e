#include "core/processing/profiles/zprofile_p.h"
#include "core/zmarviloxlogging_p.h"

#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

ZProfile *ZProfile::fromFile(const QString &fileName, QString *unreadable)
{
    QDomDocument document;
    if (!ZDomUtil::readFile(document, fileName, unreadable))
        return nullptr;

    QDomElement element = document.documentElement();
    while (!element.isNull() && element.tagName() != Tag::profile)
        element = element.firstChildElement();
    if (element.isNull())
        return nullptr;

    // The constructor is private, so that it is known to read a file.
    std::unique_ptr<ZProfile> profile(new ZProfile(element, fileName));
    if (!profile->isValid()) {
        qCDebug(lcProcessing, "invalid profile: %s", qUtf8Printable(fileName));
        return nullptr;
    }
    return profile.release();
}

QList<ZProfile *> ZProfile::fromPath(const QString &path, QList<std::pair<QString, QString>> *unreadable)
{
    QList<ZProfile *> profiles;
    for (const QString &fileName : ZFileUtil::filesInTree(path)) {
        QString why;
        if (ZProfile *profile = fromFile(fileName, &why)) {
            profiles.append(profile);
        } else if (unreadable && fileName.endsWith(QLatin1String(".profile"), Qt::CaseInsensitive)) {
            // Its id lost, as an attribute renamed by a slip, the profile was missing from every list without a word,
            // and the shipped one of its id took its place.
            unreadable->append(
                {fileName, why.isEmpty() ? tr("it holds no <profile> element with an id of its own") : why});
        }
    }
    return profiles;
}

bool ZProfile::saveToFile(const QString &fileName) const
{
    if (fileName.isEmpty())
        return QFile::exists(d->source) && saveToFile(d->source);

    QDir().mkpath(QFileInfo(fileName).absolutePath());
    return ZFileUtil::saveAtomically(fileName, [this](QIODevice &device) {
        const QDomDocument document = d->toDocument(ZProfilePrivate::Form::File);
        QXmlStreamWriter writer(&device);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writeElement(writer, document.documentElement());
        writer.writeEndDocument();
        return !writer.hasError();
    });
}
