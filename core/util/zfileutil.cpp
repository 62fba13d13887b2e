#include "core/util/zfileutil.h"

#include <QSaveFile>
#include <QTextCodec>

namespace ZFileUtil {

bool saveAtomically(const QString &path, const QByteArray &content, QString *errorText)
{
    const auto writeContent = [&content](QIODevice &file) { return file.write(content) == content.size(); };
    return saveAtomically(path, writeContent, errorText);
}

bool saveAtomically(const QString &path, const std::function<bool(QIODevice &)> &write, QString *errorText)
{
    QSaveFile file(path);
    // commit() alone overlooks a failure to write out the last buffer.
    if (file.open(QIODevice::WriteOnly) && write(file) && file.flush() && file.commit())
        return true;
    if (errorText)
        *errorText = file.errorString();
    return false;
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

QString decodeText(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

} // namespace ZFileUtil
