#include "core/processing/limits/zlimit.h"

#include "core/processing/limits/zlimituserdefined.h"
#include "core/types/zunits.h"
#include "core/util/znumbertext.h"

#include <QDomDocument>
#include <QFile>

#include <algorithm>
#include <limits>

namespace {

using InterpolationMode = ZLimitUserdefined::InterpolationMode;

constexpr qint64 DefaultEndHertz = 30'000'000'000;

double number(const QString &text)
{
    return ZNumberText::toFinite(text).value_or(0.0);
}

ZFrequency wholeHertz(const QDomElement &element, const QString &attribute, qint64 fallback)
{
    return {element.hasAttribute(attribute) ? element.attribute(attribute).toLongLong() : fallback, ZFrequency::Hz};
}

ZFrequency fractionalHertz(const QDomElement &element, const QString &attribute)
{
    return {number(element.attribute(attribute)), ZFrequency::Hz};
}

uint unsignedNumber(const QDomElement &element, const QString &attribute, uint fallback)
{
    return element.hasAttribute(attribute) ? element.attribute(attribute).toUInt() : fallback;
}

InterpolationMode interpolation(const QDomElement &element, InterpolationMode fallback)
{
    return static_cast<InterpolationMode>(unsignedNumber(element, QStringLiteral("interpolation"), fallback));
}

QString readDescription(const QDomElement &limit)
{
    const QString name = QStringLiteral("description");
    const QDomElement child = limit.firstChildElement(name);
    return child.isNull() ? limit.attribute(name) : child.text();
}

void readSection(const QDomElement &section, ZLimitUserdefined &limit)
{
    limit.addSection(fractionalHertz(section, QStringLiteral("beginFrequency")),
                     fractionalHertz(section, QStringLiteral("endFrequency")),
                     number(section.attribute(QStringLiteral("beginValue"))),
                     number(section.attribute(QStringLiteral("endValue"))),
                     interpolation(section, ZLimitUserdefined::LinearInterpolation));
}

void readLevel(const QDomElement &level, ZLimitUserdefined &limit)
{
    const quint64 hertz = std::min<quint64>(level.attribute(QStringLiteral("frequency")).toULongLong(),
                                            std::numeric_limits<qint64>::max());
    limit.addLevel(ZFrequency(hertz, ZFrequency::Hz), number(level.text()),
                   interpolation(level, ZLimitUserdefined::NoInterpolation));
}

ZLimit *readLimit(const QDomElement &element)
{
    auto *limit = new ZLimitUserdefined(
        element.attribute(QStringLiteral("name"), QStringLiteral("Database ERROR")), readDescription(element),
        wholeHertz(element, QStringLiteral("begin"), 0), wholeHertz(element, QStringLiteral("end"), DefaultEndHertz),
        static_cast<int>(unsignedNumber(element, QStringLiteral("measureunit"), ZUnit::VoltPerMetre)),
        element.attribute(QStringLiteral("color")));

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("section"))
            readSection(child, *limit);
        else if (child.tagName() == QLatin1String("level"))
            readLevel(child, *limit);
    }
    return limit;
}

bool fail(const QString &text, QString *error)
{
    qDebug("%s", qUtf8Printable(text));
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
    if (!document.setContent(&file, false, &message, &line, &column)) {
        return fail(tr("Error while parsing limits file '%1': %2 @ line %3, col %4")
                        .arg(path, message, QString::number(line), QString::number(column)),
                    error);
    }

    const QString tag = QStringLiteral("limit");
    const QDomElement root = document.documentElement();
    for (QDomElement limit = root.firstChildElement(tag); !limit.isNull(); limit = limit.nextSiblingElement(tag))
        limits.append(readLimit(limit));
    return true;
}
