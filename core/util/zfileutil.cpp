#include "core/util/zfileutil.h"

#include "core/util/znameslip.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <QTextCodec>

namespace {

/// QSaveFile takes a write that a full disk has cut short for a success.
class StrictSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // Writing the rest fails outright, which QSaveFile does remember.
        for (qint64 done = 0; done < size;) {
            const qint64 written = QSaveFile::writeData(data + done, size - done);
            if (written <= 0)
                return -1;
            done += written;
        }
        return size;
    }
};

void collectFiles(const QDir &folder, const QStringList &nameFilters, QSet<QString> &visited, QStringList &files)
{
    const QString canonicalPath = folder.canonicalPath();
    if (visited.contains(canonicalPath))
        return;
    visited.insert(canonicalPath);

    const QFileInfoList entries =
        folder.entryInfoList(nameFilters, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Readable,
                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            collectFiles(QDir(entry.absoluteFilePath()), nameFilters, visited, files);
        else
            files.append(entry.absoluteFilePath());
    }
}

} // namespace

namespace ZFileUtil {

bool saveAtomically(const QString &path, const QByteArray &content, QString *errorText)
{
    // A write cut short, as at a file-size limit, says why only when the rest is tried.
    const auto writeContent = [&content](QIODevice &file) { return writeAll(file, content); };
    return saveAtomically(path, writeContent, errorText);
}

bool saveAtomically(const QString &path, const std::function<bool(QIODevice &)> &write, QString *errorText)
{
    StrictSaveFile file(path);
    // commit() alone overlooks a failure to write out the last buffer.
    if (file.open(QIODevice::WriteOnly) && write(file) && file.flush() && file.commit())
        return true;
    if (errorText)
        *errorText = file.errorString();
    return false;
}

bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    // A write that is cut short leaves no error text; the attempt to write the rest does.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    auto *file = qobject_cast<QFileDevice *>(&device);
    return !file || file->flush();
}

QByteArray readAvailable(QIODevice &device)
{
    QByteArray bytes;
    const qint64 available = device.isReadable() ? device.bytesAvailable() : 0;
    while (bytes.size() < available) {
        const QByteArray more = device.read(available - bytes.size());
        if (more.isEmpty())
            break;
        bytes += more;
    }
    return bytes;
}

QString safeFileName(QString name)
{
    const QLatin1Char replacement('_');
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = replacement;
    }
    if (name.startsWith(QLatin1Char('.')))
        name[0] = replacement;
    return name;
}

QStringList filesInTree(const QString &folder, const QStringList &nameFilters)
{
    QSet<QString> visited;
    QStringList files;
    // To QDir an empty path is the working directory.
    if (!folder.isEmpty())
        collectFiles(QDir(folder), nameFilters, visited, files);
    return files;
}

const char *wideEncodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArray("\xff\xfe\0\0", 4)) || bytes.startsWith(QByteArray("\0\0\xfe\xff", 4)))
        return "UTF-32";
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return "UTF-16";
    return nullptr;
}

QString decodeText(const QByteArray &bytes)
{
    // Its zero bytes would read as characters of Latin-1.
    if (wideEncodingOf(bytes)) {
        QString text = QTextCodec::codecForUtfText(bytes)->toUnicode(bytes);
        if (text.startsWith(QChar(QChar::ByteOrderMark)))
            text.remove(0, 1);
        return text;
    }
    QTextCodec::ConverterState state;
    QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QLatin1String(bytes.constData(), bytes.size());
}

QStringList nearestFiles(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists() || file.fileName().isEmpty())
        return {};
    return ZNameSlip::nearest(file.fileName(), file.dir().entryList(QDir::Files));
}

QString nearestFilesText(const QString &path)
{
    const QStringList nearest = nearestFiles(path);
    if (nearest.isEmpty())
        return {};
    //: %1 is a file name, or several joined by " or ".
    return QCoreApplication::translate("ZFileUtil", "; the nearest is %1").arg(nearest.join(QLatin1String(" or ")));
}

} // namespace ZFileUtil
