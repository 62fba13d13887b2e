#include "core/processing/limits/zlimit.h"
#include "core/zmarviloxlogging_p.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/zdomutil.h"

#include <QDomDocument>
#include <QFile>

using namespace ZLimitFormat;

namespace {

ZFrequency wholeHertz(const QDomElement &element, const QString &attribute, qint64 fallback)
{
    return {element.hasAttribute(attribute) ? element.attribute(attribute).toLongLong() : fallback, ZFrequency::Hz};
}

void readSection(const QDomElement &section, ZLimitUserdefined &limit)
{
    if (isNonFinite(section.attribute(Attribute::BeginValue)) || isNonFinite(section.attribute(Attribute::EndValue)))
        return;
    limit.addSection(fractionalHertz(section, Attribute::BeginFrequency),
                     fractionalHertz(section, Attribute::EndFrequency),
                     number(section.attribute(Attribute::BeginValue)), number(section.attribute(Attribute::EndValue)),
                     sectionMode(section));
}

void readLevel(const QDomElement &level, ZLimitUserdefined &limit)
{
    if (isNonFinite(level.text()))
        return;
    limit.addLevel(unsignedHertz(level, Attribute::Frequency), number(level.text()), levelMode(level));
}

ZLimit *readLimit(const QDomElement &element)
{
    auto *limit = new ZLimitUserdefined(
        element.attribute(Attribute::Name, QStringLiteral("Database ERROR")), description(element),
        wholeHertz(element, Attribute::Begin, 0), wholeHertz(element, Attribute::End, DefaultEndHertz),
        static_cast<int>(unsignedNumber(element, Attribute::Unit, DefaultUnit)), element.attribute(Attribute::Color));

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == Tag::Section)
            readSection(child, *limit);
        else if (child.tagName() == Tag::Level)
            readLevel(child, *limit);
    }
    return limit;
}

bool fail(const QString &text, QString *error)
{
    qCDebug(lcProcessing, "%s", qUtf8Printable(text));
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ZLimit::readAll(const QString &path, QList<const ZLimit *> &limits, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("Error while opening limits file '%1': %2").arg(path, file.errorString()), error);

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!ZDomUtil::setContent(document, &file, &message, &line, &column)) {
        return fail(tr("Error while parsing limits file '%1': %2 @ line %3, col %4")
                        .arg(path, message, QString::number(line), QString::number(column)),
                    error);
    }

    const QDomElement root = document.documentElement();
    for (QDomElement limit = root.firstChildElement(Tag::Limit); !limit.isNull();
         limit = limit.nextSiblingElement(Tag::Limit))
        limits.append(readLimit(limit));
    return true;
}
