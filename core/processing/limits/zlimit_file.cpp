#include "core/processing/limits/zlimit.h"
#include "core/zmarviloxlogging_p.h"

#include "core/processing/limits/zlimitformat_p.h"
#include "core/util/zdomutil.h"

#include <QDomDocument>
#include <QFile>

#include <memory>

using namespace ZLimitFormat;

namespace {

ZFrequency wholeHertz(const QDomElement &element, const QString &attribute, qint64 fallback)
{
    return {element.hasAttribute(attribute) ? element.attribute(attribute).toLongLong() : fallback, ZFrequency::Hz};
}

/// The texts of the values of a limit that are no number, which are left out as those that are not finite.
using Unread = QStringList;

/// Whether \a text, which a value of a limit was given, is no number at all, and so left out; it is noted in \a unread.
bool isUnread(const QString &text, Unread &unread)
{
    if (ZNumberText::toDouble(text))
        return false;
    unread.append(text);
    return true;
}

void readSection(const QDomElement &section, ZLimitUserdefined &limit, Unread &unread)
{
    // An absent value reads as 0; one that the file gives has to be a number.
    const auto isLeftOut = [&](const QString &attribute) {
        const QString text = section.attribute(attribute);
        return isNonFinite(text) || (section.hasAttribute(attribute) && isUnread(text, unread));
    };
    const bool beginLeftOut = isLeftOut(Attribute::BeginValue);
    if (isLeftOut(Attribute::EndValue) || beginLeftOut)
        return;
    limit.addSection(fractionalHertz(section, Attribute::BeginFrequency),
                     fractionalHertz(section, Attribute::EndFrequency),
                     number(section.attribute(Attribute::BeginValue)), number(section.attribute(Attribute::EndValue)),
                     sectionMode(section));
}

void readLevel(const QDomElement &level, ZLimitUserdefined &limit, Unread &unread)
{
    if (isNonFinite(level.text()) || isUnread(level.text(), unread))
        return;
    limit.addLevel(unsignedHertz(level, Attribute::Frequency), number(level.text()), levelMode(level));
}

std::unique_ptr<ZLimitUserdefined> readLimit(const QDomElement &element, Unread &unread)
{
    auto limit = std::make_unique<ZLimitUserdefined>(
        element.attribute(Attribute::Name, QStringLiteral("Database ERROR")), description(element),
        wholeHertz(element, Attribute::Begin, 0), wholeHertz(element, Attribute::End, DefaultEndHertz),
        static_cast<int>(unsignedNumber(element, Attribute::Unit, DefaultUnit)), element.attribute(Attribute::Color));

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == Tag::Section)
            readSection(child, *limit, unread);
        else if (child.tagName() == Tag::Level)
            readLevel(child, *limit, unread);
    }
    return limit;
}

/// Why \a limit, read from the file at \a path, cannot rate a level; empty when it can. A level over a limit of 0 or
/// less in a linear unit would be an infinite or a negative ratio, which rates the weakest point as the worst.
QString refusal(const ZLimitUserdefined &limit, const QString &path)
{
    const emu_entry *unit = emu_find(limit.measureUnit());
    if (!unit) {
        return ZLimit::tr("The limit '%1' in the limits file '%2' is left out: its unit %3 does not exist.")
            .arg(limit.name(), path, QString::number(limit.measureUnit()));
    }
    if (const double lowest = limit.lowestValue(); unit->isLinear() && lowest <= 0.0) {
        return ZLimit::tr("The limit '%1' in the limits file '%2' is left out: its value %3 %4 is not above 0.")
            .arg(limit.name(), path, QString::number(lowest), unit->name.toString());
    }
    return {};
}

/// What the reader of the limits file at \a path is to learn of the \a unread values of \a limit.
QString unreadText(const ZLimit &limit, const QString &path, const Unread &unread)
{
    if (unread.size() == 1) {
        return ZLimit::tr("The limit '%1' in the limits file '%2' leaves out its value '%3', which is no number: its "
                          "curve runs on from the points beside it.")
            .arg(limit.name(), path, unread.first());
    }
    return ZLimit::tr("The limit '%1' in the limits file '%2' leaves out %3 values that are no number, the first '%4': "
                      "its curve runs on from the points beside them.")
        .arg(limit.name(), path, QString::number(unread.size()), unread.first());
}

bool fail(const QString &text, QString *error)
{
    qCDebug(lcProcessing, "%s", qUtf8Printable(text));
    if (error)
        *error = text;
    return false;
}

} // namespace

bool ZLimit::readAll(const QString &path, QList<const ZLimit *> &limits, QString *error, QStringList *refused)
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
    for (QDomElement element = root.firstChildElement(Tag::Limit); !element.isNull();
         element = element.nextSiblingElement(Tag::Limit)) {
        Unread unread;
        std::unique_ptr<ZLimitUserdefined> limit = readLimit(element, unread);
        if (!unread.isEmpty() && refused)
            refused->append(unreadText(*limit, path, unread));
        if (const QString reason = refusal(*limit, path); reason.isEmpty()) {
            limits.append(limit.release());
        } else {
            qCDebug(lcProcessing, "%s", qUtf8Printable(reason));
            if (refused)
                refused->append(reason);
        }
    }
    return true;
}
