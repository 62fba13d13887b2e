// Loading and saving a template.

#include "report/ztrtdocument.h"

#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"
#include "core/util/znameslip.h"
#include "report/pages/ztrtpage.h"
#include "report/ztrtdocument_p.h"
#include "report/ztrthtmlcontent.h"
#include "report/ztrtmarkup_p.h"
#include "report/ztrtpageelement.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include <algorithm>
#include <utility>

namespace {

constexpr char HeadTag[] = "head";
constexpr char HeaderTag[] = "header";
constexpr char FooterTag[] = "footer";
constexpr char VariableTag[] = "variable";

/// The parts of a template other than its pages.
constexpr const char *PartTags[] = {HeadTag, HeaderTag, FooterTag, VariableTag};

/// The dynamic property that marks a device which has been rewound once.
constexpr char SeekedProperty[] = "seeked";

bool declaresOtherThanUtf8(const QDomDocument &document)
{
    static const QRegularExpression otherEncoding(QStringLiteral(R"(encoding\s*=\s*['"](?!utf-?8['"]))"),
                                                  QRegularExpression::CaseInsensitiveOption);

    const QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
    return declaration.target() == QLatin1String("xml") && declaration.data().contains(otherEncoding);
}

/// All of @p bytes as text. QString::fromUtf8() of a byte array ends at its first zero byte, as a damaged file holds
/// one, and the tokens after it would stay in the report as written.
QString wholeText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData(), int(bytes.size()));
}

enum class CharacterData { Keep, PassOver };

/// What of @p source lies outside its comments, and outside its character data too where @p data says so, each passed
/// over up to its end.
QString textOutsideComments(const QString &source, CharacterData data)
{
    QString text;
    for (int at = 0; at < source.size();) {
        const int comment = source.indexOf(QLatin1String("<!--"), at);
        const int characters = data == CharacterData::PassOver ? source.indexOf(QLatin1String("<![CDATA["), at) : -1;
        const int next = comment < 0 ? characters : characters < 0 ? comment : std::min(comment, characters);
        text += source.midRef(at, next < 0 ? -1 : next - at);
        if (next < 0)
            break;
        const QLatin1String end(next == comment ? "-->" : "]]>");
        const int close = source.indexOf(end, next);
        at = close < 0 ? source.size() : close + end.size();
    }
    return text;
}

/**
 * The references in @p bytes to entities that XML does not know, as HTML's "&nbsp;" and "&copy;", each once, in the
 * order of their first use. Qt's parser leaves each out of the text without a word. A document that declares entities
 * of its own is taken as it is, and so are comments and character data, which hold no reference.
 */
QStringList unknownEntities(const QByteArray &bytes)
{
    static const QRegularExpression reference(QStringLiteral(R"(&([A-Za-z_:][A-Za-z0-9_.:-]*);)"));
    static const QStringList known = {QStringLiteral("amp"), QStringLiteral("lt"), QStringLiteral("gt"),
                                      QStringLiteral("quot"), QStringLiteral("apos")};
    const QString source = wholeText(bytes);
    if (source.contains(QLatin1String("<!ENTITY")))
        return {};

    const QString text = textOutsideComments(source, CharacterData::PassOver);
    QStringList entities;
    QSet<QString> seen;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!known.contains(match.captured(1)) && !seen.contains(match.captured())) {
            seen.insert(match.captured());
            entities << match.captured();
        }
    }
    return entities;
}

/// The number of the first line of @p bytes that is not UTF-8, counted from 1; 0 where all are.
int firstLineNotUtf8(const QByteArray &bytes)
{
    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    int number = 0;
    for (const QByteArray &line : bytes.split('\n')) {
        ++number;
        QTextCodec::ConverterState state;
        utf8->toUnicode(line.constData(), line.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0)
            return number;
    }
    return 0;
}

/// Only for QDomDocument, which cuts each reference to 16 bits and so needs a surrogate pair as two of them.
QByteArray toAsciiMarkup(const QString &markup)
{
    constexpr ushort LastAscii = 0x7F;

    QByteArray ascii;
    for (const QChar character : markup) {
        if (character.unicode() <= LastAscii)
            ascii += character.toLatin1();
        else
            ascii += "&#" + QByteArray::number(character.unicode()) + ';';
    }
    return ascii;
}

QDomElement createDefinition(QDomDocument &document, const QString &tokenName, const ZTrtVariable &variable)
{
    QDomElement definition = document.createElement(VariableTag);
    definition.setAttribute(QStringLiteral("name"), tokenName);
    ZTrtObject::setAttributeUnlessEmpty(definition, QStringLiteral("default"), variable.m_value);
    if (!variable.m_description.isEmpty())
        definition.appendChild(document.createTextNode(variable.m_description));
    return definition;
}

/// A new child follows \a anchor, or comes last if that is no child of \a root.
QDomElement findOrCreateChild(QDomElement root, const QString &tag, const QDomNode &anchor)
{
    QDomElement child = root.firstChildElement(tag);
    if (child.isNull()) {
        child = root.ownerDocument().createElement(tag);
        root.insertAfter(child, anchor.parentNode() == root ? anchor : QDomNode());
    }
    return child;
}

} // namespace

ZTrtDocument::ZTrtDocument(QObject *parent)
    : ZTrtObject(parent)
    , d(std::make_unique<ZTrtDocumentPrivate>(this))
{
    d->header = createChild<ZTrtPageElement>();
    d->footer = createChild<ZTrtPageElement>();
    d->headContent = createChild<ZTrtHtmlContent>();
    registerDefaultPageClasses();

    d->progressTimer.setInterval(ZTrtDocumentPrivate::ProgressIntervalMs);
    connect(&d->progressTimer, &QTimer::timeout, this, &ZTrtDocument::emitProgress);
    d->emptyReplayTimer.setSingleShot(true);
    connect(&d->emptyReplayTimer, &QTimer::timeout, this, [this] { processorFinished(true); });
    connect(this, &ZTrtObject::unresolved, this, [this](const QString &name) {
        if (!d->unresolved.contains(name))
            d->unresolved.append(name);
    });
}

ZTrtDocument::~ZTrtDocument()
{
    d->releaseProcessor();
}

void ZTrtDocument::reset()
{
    cancelProcessing();
    ZTrtObject::reset();
    d->templateDocument = QDomDocument();
    d->unresolved.clear();
    qDeleteAll(std::exchange(d->pages, {}));
    qDeleteAll(std::exchange(d->variables, {}));
}

bool ZTrtDocument::isNull() const
{
    return !d->templateDocument.documentElement().hasChildNodes();
}

bool ZTrtDocument::loadTemplateDocument(QIODevice *device, QMap<QString, QString> values)
{
    const QByteArray bytes = readTemplate(device);
    if (bytes.isEmpty() || !parseTemplate(bytes, tr("Error parsing template document on line %1, column %2: %3")))
        return false;

    qDeleteAll(std::exchange(d->variables, detectVariables(bytes, d->templateDocument)));
    d->templateNotices.clear();
    noteUnknownEntities(bytes);
    noteBytesNotUtf8(bytes);
    noteMiswrittenTokens(bytes);
    if (!values.isEmpty()
        && !parseTemplate(substituteVariables(bytes, values),
                          tr("Error parsing template (pass 2) document on line %1, column %2: %3")))
        return false;

    setTemplate(d->templateDocument.documentElement());
    return true;
}

/// Empty after a failure, which has been reported.
QByteArray ZTrtDocument::readTemplate(QIODevice *device)
{
    if (!device || (!device->isReadable() && !device->open(QIODevice::ReadOnly))) {
        emit error(tr("Could not read template document"));
        return {};
    }

    QByteArray bytes = device->readAll();
    if (bytes.isEmpty() && !device->isSequential() && !device->property(SeekedProperty).toBool()) {
        device->seek(0);
        device->setProperty(SeekedProperty, true);
        bytes = device->readAll();
    }
    if (bytes.isEmpty())
        emit error(tr("Template document is empty"));
    // Its variables are found and replaced in its bytes, where "%NAME%" in UTF-16 is none.
    return ZDomUtil::inUtf8(bytes);
}

bool ZTrtDocument::parseTemplate(const QByteArray &bytes, const QString &errorPattern)
{
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    const bool wellFormed = ZDomUtil::setContent(parsed, bytes, &message, &line, &column);
    d->templateDocument = wellFormed ? parsed : QDomDocument();
    if (!wellFormed)
        emit error(errorPattern.arg(QString::number(line), QString::number(column), message));
    return wellFormed;
}

QMap<QString, ZTrtVariable *> ZTrtDocument::detectVariables(const QByteArray &bytes, const QDomDocument &parsed)
{
    QMap<QString, ZTrtVariable *> found;
    const QStringList tokens = findVariableTokens(wholeText(bytes));
    for (const QString &token : tokens)
        newVariable(token, found);

    d->replacedDefaults.clear();
    for (QDomElement definition = parsed.documentElement().firstChildElement(VariableTag); !definition.isNull();
         definition = definition.nextSiblingElement(VariableTag)) {
        const QString name = definition.attribute(QStringLiteral("name"));
        ZTrtVariable *variable = found.contains(name) ? found.value(name) : newVariable(name, found);
        const QString defaultValue = definition.attribute(QStringLiteral("default"));
        // A name declared again, as where a block was copied, has the last default; an earlier one that differs may be
        // the one meant.
        if (variable->m_defined && variable->m_value != defaultValue)
            d->replacedDefaults[name] << variable->m_value;
        variable->m_value = defaultValue;
        variable->m_description = definition.text();
        variable->m_defined = true;
    }
    return found;
}

namespace {

/// Of the entries of the recording among \a values, the token of the one whose name \a name, which is none of them,
/// is a slip of; empty for none.
QString heldEntryNear(const QString &name, const QMap<QString, QString> &values)
{
    const QLatin1String prefix("RECORDING_USERDATA_");
    if (!name.startsWith(prefix) || values.contains(name))
        return {};
    QStringList held;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().startsWith(prefix))
            held << it.key().mid(prefix.size());
    }
    const QStringList nearest = ZNameSlip::nearest(name.mid(prefix.size()), held);
    return nearest.size() == 1 ? QLatin1Char('%') + prefix + nearest.first() + QLatin1Char('%') : QString();
}

/// The known variable of the recording or the analyser whose name \a name, which is none, is a slip of; empty for none.
QString knownVariableNear(const QString &name)
{
    QStringList known;
    const auto add = [&known](const QLatin1String &prefix, const QStringList &names) {
        for (const QString &suffix : names)
            known << prefix + QString(suffix).remove(QLatin1Char('#'));
    };
    add(QLatin1String("RECORDING_"), ZTrtVariable::docVariableNames());
    add(QLatin1String("MARVILOX_"), ZTrtVariable::deviceVariableNames());
    known.removeDuplicates();
    if (ZTrtVariable::isKnownName(name) || known.contains(name))
        return {};
    const QStringList nearest = ZNameSlip::nearest(name, known);
    return nearest.size() == 1 ? nearest.first() : QString();
}

} // namespace

QByteArray ZTrtDocument::substituteVariables(const QByteArray &bytes, const QMap<QString, QString> &values)
{
    const bool asciiOnly = declaresOtherThanUtf8(d->templateDocument);
    QByteArray substituted = bytes;
    // The names that a token can give a value: the recording's, the template's own and those of every recording and
    // analyser, of which a token with a slip is told the nearest.
    QStringList named = values.keys();
    for (auto it = d->variables.cbegin(); it != d->variables.cend(); ++it) {
        if (it.value()->m_defined)
            named << it.key();
    }
    for (const QString &name : ZTrtVariable::docVariableNames())
        named << QLatin1String("RECORDING_") + name;
    for (const QString &name : ZTrtVariable::deviceVariableNames())
        named << QLatin1String("MARVILOX_") + name;
    named.removeDuplicates();
    for (auto it = d->variables.cbegin(); it != d->variables.cend(); ++it) {
        QString &value = it.value()->m_value;
        // A slip in a token's name leaves a blank where a figure was meant, such as a marker's frequency.
        if (!values.contains(it.key()) && !it.value()->m_defined && !it.key().isEmpty()
            && !ZTrtVariable::isKnownName(it.key())) {
            const QString token = QLatin1Char('%') + it.key() + QLatin1Char('%');
            const QStringList nearest = ZNameSlip::nearest(it.key(), named);
            d->templateNotices
                << (nearest.size() == 1
                        ? tr("The template names %1, which is no variable known here: it reads as empty. The nearest "
                             "that is known is %2.")
                              .arg(token, QLatin1Char('%') + nearest.first() + QLatin1Char('%'))
                        : tr("The template names %1, which is no variable known here: it reads as empty.").arg(token));
            emit error(d->templateNotices.constLast());
        }
        const bool isUsed = bytes.contains('%' + it.key().toLatin1() + '%');
        // An entry of the recording named with a slip ("Operater") is none that the token names, which then reads as
        // empty or as its default, as if the recording had none.
        if (const QString held = heldEntryNear(it.key(), values); isUsed && !held.isEmpty()) {
            const QString token = QLatin1Char('%') + it.key() + QLatin1Char('%');
            d->templateNotices << (it.value()->m_defined
                                       ? tr("The template names %1, an entry that the recording does not hold: it "
                                            "reads as its default, \"%2\". The nearest that the recording holds is "
                                            "%3.")
                                             .arg(token, value, held)
                                       : tr("The template names %1, an entry that the recording does not hold: it "
                                            "reads as empty. The nearest that the recording holds is %2.")
                                             .arg(token, held));
            emit error(d->templateNotices.constLast());
        }
        // A declaration of "RECORDING_TITEL" gives a variable of the template's own, which no recording fills: the
        // report of any site would be titled by its default.
        if (const QString meant =
                it.value()->m_defined && isUsed && !values.contains(it.key()) ? knownVariableNear(it.key()) : QString();
            !meant.isEmpty()) {
            d->templateNotices << tr("The template declares the variable %1, which neither a recording nor an "
                                     "analyser gives: it reads as its default, \"%2\". The nearest that one gives is "
                                     "%3.")
                                      .arg(it.key(), value, meant);
            emit error(d->templateNotices.constLast());
        }
        if (isUsed && !values.contains(it.key()) && d->replacedDefaults.contains(it.key())) {
            QStringList defaults;
            for (const QString &text : d->replacedDefaults.value(it.key()) + QStringList(value))
                defaults << QLatin1Char('"') + text + QLatin1Char('"');
            d->templateNotices << tr("The template declares the variable %1 more than once, with the defaults %2: the "
                                     "last one stands.")
                                      .arg(it.key(), defaults.join(QLatin1String(", ")));
            emit error(d->templateNotices.constLast());
        }
        value = values.value(it.key(), value);
        // The token of a definition without a name would be the "%%" between two others.
        if (!it.key().isEmpty())
            substituted.replace('%' + it.key().toLatin1() + '%', asciiOnly ? toAsciiMarkup(value) : value.toUtf8());
    }
    return substituted;
}

int ZTrtDocument::pageCount() const
{
    return int(d->pages.size());
}

QString ZTrtDocument::noPagesText(const QString &fileName)
{
    return tr("The template %1 holds no page known here, so its report would be empty.").arg(fileName);
}

QMap<QString, ZTrtVariable> ZTrtDocument::variables() const
{
    QMap<QString, ZTrtVariable> copies;
    for (auto it = d->variables.cbegin(); it != d->variables.cend(); ++it)
        copies[it.key()] = *it.value(); // An assignment leaves the copy without a parent.
    return copies;
}

ZTrtVariable *ZTrtDocument::newVariable(const QString &name, QMap<QString, ZTrtVariable *> &map)
{
    return *map.insert(name, ZTrtVariable::createVariable(name, this));
}

void ZTrtDocument::setTemplate(const QDomElement &element)
{
    cancelProcessing();
    d->header->setTemplate(element.firstChildElement(HeaderTag));
    d->footer->setTemplate(element.firstChildElement(FooterTag));
    noteVariableSlips(element);
    noteFieldSlips(element.firstChildElement(HeaderTag));
    noteFieldSlips(element.firstChildElement(FooterTag));
    noteRepeatedParts(element);
    d->headContent->setTemplate(element.firstChildElement(HeadTag));
    qDeleteAll(std::exchange(d->pages, {}));
    d->unresolved.clear(); // They were those of the pages just gone.
    d->pages = setupPages(element);
}

QList<ZTrtPage *> ZTrtDocument::setupPages(const QDomElement &root)
{
    // A page written without its '<' is text of the root, which reads none: the page would be missing without a word.
    if (const QString text = ZDomUtil::ownText(root); !text.isEmpty()) {
        //: %1 is the text of the template outside its parts.
        d->templateNotices << tr("The template's text \"%1\" outside its parts is not read: a part that lost its '<' "
                                 "is left out so.")
                                  .arg(text);
        emit error(d->templateNotices.constLast());
    }
    QList<ZTrtPage *> pages;
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        const QString tag = element.tagName();
        const PageBuilder build = m_pageBuilders.value(tag);
        if (!build) {
            noteUnknownElement(tag);
        } else if (ZTrtPage *page = build(this)) {
            connect(page, &ZTrtObject::error, this, &ZTrtObject::error);
            connect(page, &ZTrtObject::unresolved, this, &ZTrtObject::unresolved);
            page->setTemplate(element);
            page->setHeader(d->header);
            page->setFooter(d->footer);
            pages.append(page);
        } else {
            emit error(tr("Could not Initialize page object for %1").arg(tag));
        }
    }
    return pages;
}

/// A page whose tag has a slip would be missing from the report without a word, and so would a header: the report says
/// so among its notices.
void ZTrtDocument::noteUnknownElement(const QString &tag)
{
    QStringList parts;
    for (const char *part : PartTags)
        parts << QLatin1String(part);
    if (parts.contains(tag))
        return;

    const bool namesPage = tag.endsWith(QLatin1String("page"));
    if (namesPage)
        emit error(tr("No page handler registered for tag %1").arg(tag));
    const QString nearest = nearestTags(tag, m_pageBuilders.keys() + parts).join(tr(" or "));
    if (nearest.isEmpty() && !namesPage)
        return;
    d->templateNotices << (nearest.isEmpty() ? tr("The template's element %1 is no page known here, and the report "
                                                  "leaves it out.")
                                                   .arg(tag)
                                             : tr("The template's element %1 is not known here, and the report leaves "
                                                  "it out; the nearest that is known is %2.")
                                                   .arg(tag, nearest));
    if (!namesPage)
        emit error(d->templateNotices.constLast());
}

/// A variable whose name or default is written "nmae" or "defualt" would lose it without a word: its token would read
/// as empty, or as what the analyser or the recording gives, such as none where the recording has no title.
void ZTrtDocument::noteVariableSlips(const QDomElement &root)
{
    const QStringList known = {QStringLiteral("name"), QStringLiteral("default")};
    for (QDomElement definition = root.firstChildElement(VariableTag); !definition.isNull();
         definition = definition.nextSiblingElement(VariableTag)) {
        for (const QString &notice : attributeSlipNotices(definition, known)) {
            d->templateNotices << notice;
            emit error(notice);
        }
    }
}

/// "&nbsp;", written as in HTML, would be missing from the report's text without a word.
void ZTrtDocument::noteUnknownEntities(const QByteArray &bytes)
{
    const QStringList entities = unknownEntities(bytes);
    if (entities.isEmpty())
        return;
    constexpr int MostNamed = 5;
    QString named = entities.mid(0, MostNamed).join(QLatin1String(", "));
    if (entities.size() > MostNamed)
        named += tr(" and %1 more").arg(entities.size() - MostNamed);
    //: %1 lists entities such as "&nbsp;, &copy;".
    d->templateNotices << tr("The template writes %1, which XML does not know: the report leaves each out of its text. "
                             "Write the character itself, or its number, as &#160; for &nbsp;.")
                              .arg(named);
    emit error(d->templateNotices.constLast());
}

/// A token written in small letters ("%Recording_Location%"), or one that lost the "%" at an end, is none, and stands
/// in the report as written where the variable's value was meant; the report says so where the name is that of a
/// variable.
void ZTrtDocument::noteMiswrittenTokens(const QByteArray &bytes)
{
    static const QRegularExpression smallLetters(QStringLiteral("%([A-Za-z][A-Za-z0-9_]*[A-Za-z0-9]#?)%"));
    static const QRegularExpression unclosed(QStringLiteral("%([A-Z][A-Z_1-9]*[A-Z1-9]#?)(?![A-Za-z0-9_#%])"));
    static const QRegularExpression unopened(QStringLiteral("(?<![A-Za-z0-9_#%])([A-Z][A-Z_1-9]*[A-Z1-9]#?)%"));

    const auto isVariable = [this](const QString &name) {
        return ZTrtVariable::isKnownName(name) || d->variables.contains(name);
    };
    // The tokens are taken out first, so that the "%" that ends one begins nothing.
    const QString text = textOutsideComments(wholeText(bytes), CharacterData::Keep).replace(variableToken(), QString());
    QStringList notices;
    for (QRegularExpressionMatchIterator it = smallLetters.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (const QString meant = match.captured(1).toUpper(); meant != match.captured(1) && isVariable(meant)) {
            notices << tr("The template writes %1, which is no token, as the name of a variable is written in "
                          "capitals: it stands in the report as written. The token meant is %2.")
                           .arg(match.captured(), QLatin1Char('%') + meant + QLatin1Char('%'));
        }
    }
    const std::pair<const QRegularExpression &, QString> lostSigns[] = {
        {unclosed, tr("The template writes %1 without the \"%\" that ends a token: it stands in the report as written. "
                      "The token meant is %1%.")},
        {unopened, tr("The template writes %1 without the \"%\" that begins a token: it stands in the report as "
                      "written. The token meant is %%1.")},
    };
    for (const auto &[pattern, notice] : lostSigns) {
        for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
            if (const QRegularExpressionMatch match = it.next(); isVariable(match.captured(1)))
                notices << QString(notice).arg(match.captured());
        }
    }
    notices.removeDuplicates();
    for (const QString &notice : std::as_const(notices)) {
        d->templateNotices << notice;
        emit error(notice);
    }
}

/// A template saved as Latin-1 under a declaration of UTF-8, or none, shows each of its accented letters as a sign that
/// stands for what could not be read.
void ZTrtDocument::noteBytesNotUtf8(const QByteArray &bytes)
{
    if (declaresOtherThanUtf8(d->templateDocument))
        return;
    if (const int line = firstLineNotUtf8(bytes); line > 0) {
        d->templateNotices << tr("The template holds bytes that are not UTF-8, the first on line %1, as a file saved "
                                 "as Latin-1 does: the report shows each as \"\uFFFD\". Save the template as UTF-8.")
                                  .arg(line);
        emit error(d->templateNotices.constLast());
    }
}

/// A field written "feild", or with the position "rihgt", would be missing or stand on the left without a word.
// A second header, meant to replace the first, would change nothing without a word.
void ZTrtDocument::noteRepeatedParts(const QDomElement &root)
{
    for (const char *tag : {HeadTag, HeaderTag, FooterTag}) {
        int count = 0;
        for (QDomElement part = root.firstChildElement(QLatin1String(tag)); !part.isNull();
             part = part.nextSiblingElement(QLatin1String(tag)))
            ++count;
        if (count == 2) {
            //: %1 is an element of the template, such as "header".
            d->templateNotices << tr("The template's element %1 is written twice: the report reads the first and "
                                     "leaves out the other.")
                                      .arg(QLatin1String(tag));
        } else if (count > 2) {
            //: %1 is an element of the template, %2 how many times it is written.
            d->templateNotices << tr("The template's element %1 is written %2 times: the report reads the first and "
                                     "leaves out the others.")
                                      .arg(QLatin1String(tag))
                                      .arg(count);
        }
        if (count > 1)
            emit error(d->templateNotices.constLast());
    }
}

void ZTrtDocument::noteFieldSlips(const QDomElement &part)
{
    const QString field = QStringLiteral("field");
    QStringList notices = childSlipNotices(part, {field});
    for (QDomElement child = part.firstChildElement(field); !child.isNull(); child = child.nextSiblingElement(field)) {
        notices << attributeSlipNotices(child, {QStringLiteral("label"), QStringLiteral("position")});
        const QString position = slipOf(child, QStringLiteral("position"), [](const QString &text) {
            return text == QLatin1String("left") || text == QLatin1String("center") || text == QLatin1String("right");
        });
        if (!position.isEmpty()) {
            //: %1 is the text of the template, %2 the header or the footer.
            notices << tr("A field of the %2 has the position \"%1\", which is none of left, center and right: it "
                          "stands on the left.")
                           .arg(position, part.tagName());
        }
    }
    for (const QString &notice : std::as_const(notices)) {
        d->templateNotices << notice;
        emit error(notice);
    }
}

bool ZTrtDocument::saveTemplateDocument(QIODevice *device)
{
    if (d->templateDocument.documentElement().isNull()) {
        emit error(tr("Cannot save empty template document"));
        return false;
    }

    if (device && (device->isWritable() || device->open(QIODevice::WriteOnly))) {
        rewriteTemplateNode(updateVariableDefinitions().toElement());
        if (ZFileUtil::writeAll(*device, ZTrtMarkup::serialize(d->templateDocument)))
            return true;
    }
    emit error(tr("Could not save template document"));
    return false;
}

QDomNode ZTrtDocument::updateVariableDefinitions()
{
    QDomElement root = d->templateDocument.documentElement();
    while (!root.firstChildElement(VariableTag).isNull())
        root.removeChild(root.firstChildElement(VariableTag));

    const QDomElement firstOther = root.firstChildElement();
    QDomNode last = firstOther;
    for (auto it = d->variables.cbegin(); it != d->variables.cend(); ++it) {
        if (!it.value()->m_defined)
            continue;
        const QDomElement definition = createDefinition(d->templateDocument, it.key(), *it.value());
        last = firstOther.isNull() ? root.appendChild(definition) : root.insertBefore(definition, firstOther);
    }
    return last;
}

QDomNode ZTrtDocument::rewriteTemplateNode(QDomElement element)
{
    const QDomElement root = d->templateDocument.documentElement();
    if (root.isNull())
        return element;

    QDomNode last = d->headContent->rewriteTemplateNode(findOrCreateChild(root, HeadTag, element));
    last = d->header->rewriteTemplateNode(findOrCreateChild(root, HeaderTag, last));
    last = d->footer->rewriteTemplateNode(findOrCreateChild(root, FooterTag, last));
    for (ZTrtPage *page : std::as_const(d->pages)) {
        const QDomElement node = page->templateNode();
        last = page->rewriteTemplateNode(node.isNull() ? findOrCreateChild(root, page->defaultTagName(), last) : node);
    }
    return last;
}

#include "moc_ztrtdocument.cpp"
