#include "core/processing/profiles/zprofile_p.h"

#include "core/util/zfileutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamWriter>

namespace {

void collectProfiles(const QDir &folder, QSet<QString> &visited, QList<ZProfile *> &profiles)
{
    const QString canonicalPath = folder.canonicalPath();
    if (visited.contains(canonicalPath))
        return;
    visited.insert(canonicalPath);

    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            collectProfiles(QDir(entry.absoluteFilePath()), visited, profiles);
        else if (ZProfile *profile = ZProfile::fromFile(entry.absoluteFilePath()))
            profiles.append(profile);
    }
}

} // namespace

ZProfile *ZProfile::fromFile(const QString &fileName)
{
    QFile file(fileName);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file, false))
        return nullptr;

    QDomElement element = document.documentElement();
    while (!element.isNull() && element.tagName() != Tag::profile)
        element = element.firstChildElement();
    if (element.isNull())
        return nullptr;

    auto profile = std::make_unique<ZProfile>(element);
    if (!profile->isValid()) {
        qDebug("invalid profile: %s", qUtf8Printable(fileName));
        return nullptr;
    }
    profile->d->source = fileName;
    return profile.release();
}

QList<ZProfile *> ZProfile::fromPath(const QString &path)
{
    QSet<QString> visited;
    QList<ZProfile *> profiles;
    // To QDir an empty path is the working directory.
    if (!path.isEmpty())
        collectProfiles(QDir(path), visited, profiles);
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
