#include "report/pages/ztrtspectrumtrace.h"

#include "core/processing/limits/zlimit.h"
#include "core/recording/replay/zreferencesweep.h"
#include "core/util/zdomutil.h"
#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/traces/zspectrumlimittrace.h"
#include "graphics/scene/traces/zspectrumprocessortrace.h"
#include "graphics/scene/traces/zspectrumreferencetrace.h"
#include "graphics/views/spectrum/zgraphicsspectrumscene.h"
#include "graphics/views/spectrum/zgraphicsspectrumwidget.h"
#include "report/pages/ztrttracenames_p.h"
#include "report/ztrtmarkup_p.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <algorithm>

namespace {

using Type = ZTrtSpectrumTrace::Type;

/// The view's colours are chosen for a dark background. In percent, for QColor::darker().
constexpr int DarkeningOnPaper = 120;

QMap<QString, Type> setupTypeMap()
{
    QMap<QString, Type> types = {{QStringLiteral("limit"), Type::Limit}, {QStringLiteral("static"), Type::Static}};
    for (const auto &trace : ZTrtTraceNames::All)
        types.insert(QLatin1String(trace.name), Type(trace.id));
    return types;
}

QString typeName(Type type)
{
    return ZTrtSpectrumTrace::typeMap().key(type);
}

bool hasSource(Type type)
{
    return type == Type::Limit || type == Type::Static;
}

/// The "type" and "src" of \a trace; empty when a template cannot name it.
ZTrtObject::Attributes identify(const ZSpectrumTrace *trace)
{
    const QString type = QStringLiteral("type");
    const QString source = QStringLiteral("src");
    if (const auto *live = qobject_cast<const ZSpectrumProcessorTrace *>(trace)) {
        if (const QString name = ZTrtTraceNames::nameOf(live->traceId()); !name.isEmpty())
            return {{type, name}};
    }
    if (const auto *curve = qobject_cast<const ZSpectrumLimitTrace *>(trace); curve && curve->limit())
        return {{type, typeName(Type::Limit)}, {source, curve->limit()->name()}};
    if (const auto *stored = qobject_cast<const ZSpectrumReferenceTrace *>(trace)) {
        if (!stored->filename().isEmpty())
            return {{type, typeName(Type::Static)}, {source, stored->filename()}};
    }
    return {};
}

} // namespace

ZTrtSpectrumTrace::ZTrtSpectrumTrace(QObject *parent)
    : ZTrtObject(parent)
{
}

ZTrtSpectrumTrace::~ZTrtSpectrumTrace() = default;

const QMap<QString, Type> &ZTrtSpectrumTrace::typeMap()
{
    static const QMap<QString, Type> types = setupTypeMap();
    return types;
}

void ZTrtSpectrumTrace::reset()
{
    ZTrtObject::reset();
    dropShownTrace();
    m_options = {};
    m_unshown.clear();
    m_ownRange.reset();
}

bool ZTrtSpectrumTrace::isNull() const
{
    return false;
}

void ZTrtSpectrumTrace::setTemplate(const QDomElement &element)
{
    if (element.isNull())
        return;

    const auto type = typeMap().find(element.attribute(QStringLiteral("type"), typeName(Max)).toLower());
    if (type != typeMap().end()) {
        m_options.type = *type;
        if (!hasSource(*type))
            m_options.traceId = *type;
    } else {
        m_options.unknownType = element.attribute(QStringLiteral("type"));
    }
    m_options.enabled = testBoolean(element, QStringLiteral("enabled"), true);
    m_options.unreadEnabled = flagSlipOf(element, QStringLiteral("enabled"));
    m_options.misnamed =
        attributeSlipNotices(element, {QStringLiteral("type"), QStringLiteral("enabled"), QStringLiteral("legend"),
                                       QStringLiteral("label"), QStringLiteral("color"), QStringLiteral("src")});
    m_options.legend = element.attribute(QStringLiteral("legend"));
    m_options.label = element.attribute(QStringLiteral("label"));
    m_options.color = element.attribute(QStringLiteral("color"));
    m_options.source = element.attribute(QStringLiteral("src"));
    rememberTokens(element);
}

QDomNode ZTrtSpectrumTrace::rewriteTemplateNode(QDomElement element)
{
    clearDomElement(element);
    element.setAttribute(QStringLiteral("enabled"), int(m_options.enabled));
    element.setAttribute(QStringLiteral("type"), typeName(m_options.type));
    setAttributeUnlessEmpty(element, QStringLiteral("color"), m_options.color);
    setAttributeUnlessEmpty(element, QStringLiteral("legend"), m_options.legend);
    setAttributeUnlessEmpty(element, QStringLiteral("label"), m_options.label);
    if (hasSource(m_options.type))
        element.setAttribute(QStringLiteral("src"), m_options.source);
    return restoreTokens(element);
}

void ZTrtSpectrumTrace::createTemplateFromScene(ZGraphicsSpectrumScene *scene, QDomElement &element)
{
    for (const ZSpectrumTrace *trace : scene->spectrumWidget()->traces()) {
        const Attributes identity = identify(trace);
        if (identity.isEmpty())
            continue;

        QDomElement described = ZDomUtil::appendElement(element, QStringLiteral("trace"));
        setAttributes(described, identity);
        described.setAttribute(QStringLiteral("enabled"), int(trace->isActive()));
        described.setAttribute(QStringLiteral("label"), trace->label());
        if (const QColor color = trace->linePen().color(); color.isValid())
            described.setAttribute(QStringLiteral("color"), color.name());
    }
}

QStringList ZTrtSpectrumTrace::slips() const
{
    QStringList slips = m_options.misnamed;
    if (m_options.unreadEnabled) {
        //: %1 is a trace type such as "avg", %2 the text of the template.
        slips << tr("The trace \"%1\" has enabled \"%2\", which is neither yes nor no: it is taken as no.")
                     .arg(typeText(), *m_options.unreadEnabled);
    }
    if (const QString &color = m_options.color;
        !color.isEmpty() && findVariableTokens(color).isEmpty() && !QColor::isValidColor(color)) {
        //: %1 is a trace type such as "avg", %2 the text of the template, such as "re" for "red".
        slips << tr("The trace \"%1\" has the color \"%2\", which is no color: it is drawn in its own.")
                     .arg(typeText(), color);
    }
    return slips;
}

void ZTrtSpectrumTrace::apply(ZGraphicsSpectrumScene *scene)
{
    ZGraphicsSpectrumWidget *widget = scene->spectrumWidget();
    dropShownTrace();
    m_unshown.clear();
    m_ownRange.reset();

    ZSpectrumTrace *trace = nullptr;
    if (m_options.type == Limit)
        trace = createLimitTrace();
    else if (m_options.type == Static)
        trace = createStaticTrace();
    else
        trace = borrowProcessorTrace(*widget);
    if (!trace)
        return;

    trace->setActive(m_options.enabled);
    if (!m_options.label.isEmpty())
        trace->setLabel(m_options.label);
    if (QColor::isValidColor(m_options.color))
        trace->setLinePen(QPen(QColor(m_options.color)));
    else if (trace == m_borrowedTrace)
        trace->setLinePen(QPen(m_borrowedPen.color().darker(DarkeningOnPaper)));
    widget->addTrace(trace);
    styleLegend(*widget, *trace);
}

void ZTrtSpectrumTrace::dropShownTrace()
{
    m_ownTrace.reset(); // It leaves the view by itself.
    if (m_borrowedTrace) {
        m_borrowedTrace->setActive(false);
        m_borrowedTrace->setLinePen(m_borrowedPen); // Or it would darken with every report.
        m_borrowedTrace.clear();
    }
}

ZSpectrumTrace *ZTrtSpectrumTrace::borrowProcessorTrace(const ZGraphicsSpectrumWidget &widget)
{
    ZSpectrumTrace *trace = widget.traceById(m_options.traceId);
    if (!widget.traces().contains(trace)) {
        // An emptied type names none: the Max trace that it would default to is in the view.
        if (!m_options.unknownType)
            m_unshown = tr("The trace \"%1\" is not in the view: it is not drawn.").arg(typeName(m_options.type));
        else if (m_options.unknownType->trimmed().isEmpty())
            m_unshown = tr("A trace names no type: it is not drawn.");
        else
            m_unshown = tr("The trace type \"%1\" is not known: that trace is not drawn.").arg(*m_options.unknownType);
        return reportMissingTrace();
    }

    m_borrowedTrace = trace;
    m_borrowedPen = trace->linePen();
    return trace;
}

ZSpectrumTrace *ZTrtSpectrumTrace::createLimitTrace()
{
    // As for a stored trace: an empty name is none, not one that is unknown.
    if (m_options.source.isEmpty()) {
        m_unshown = tr("A limit trace names no limit in its src: its curve is not drawn.");
        emit error(tr("limit trace defined without a limit"));
        return nullptr;
    }
    const ZLimit *limit = ZDataManager::instance()->getLimitForName(m_options.source);
    if (!limit) {
        m_unshown =
            tr("The limit \"%1\" that a trace names is not known here: its curve is not drawn.").arg(m_options.source)
            + nearestLimitText(m_options.source);
        emit error(tr("could not find trace limit: %1").arg(m_options.source));
        return nullptr;
    }

    // A limit whose begin lies above its end is read over the range between the two.
    const ZFrequency begin = limit->begin();
    const ZFrequency end = limit->end();
    m_ownRange = end < begin ? std::pair(end, begin) : std::pair(begin, end);
    m_ownTrace = std::make_unique<ZSpectrumLimitTrace>(limit);
    m_ownTrace->setLinePen(QPen(QColor::isValidColor(limit->color()) ? QColor(limit->color()) : QColor(Qt::blue)));
    return m_ownTrace.get();
}

ZSpectrumTrace *ZTrtSpectrumTrace::createStaticTrace()
{
    if (m_options.source.isEmpty()) {
        m_unshown = tr("A stored trace names no file: it is not drawn.");
        emit error(tr("static trace defined without source data"));
        return nullptr;
    }
    if (!QFile::exists(m_options.source)) {
        m_unshown = tr("The stored trace \"%1\" is not found here: it is not drawn.").arg(m_options.source);
        // A letter in another case, as a file copied from another system may have, would leave the reader guessing.
        if (const QStringList nearest = ZFileUtil::nearestFiles(m_options.source); !nearest.isEmpty()) {
            //: %1 is a file name, or several joined by " or ".
            m_unshown += tr(" The nearest file there is \"%1\".").arg(nearest.join(QLatin1String("\" or \"")));
        }
        emit error(tr("could not find static trace '%1'").arg(m_options.source));
        return nullptr;
    }
    // A recording's goes through the tables that it names, as the desktop program's reference does. A file cut short
    // is drawn over the points it has, and one whose levels were left out not at all: the reader learns what was
    // damaged, and what the replay says of the tables.
    QStringList notices;
    const ZSweep sweep = ZReferenceSweep::read(m_options.source, &notices).value_or(ZSweep());
    if (sweep.isEmpty()) {
        notices.prepend(tr("The stored trace \"%1\" holds no sweep: it is not drawn.").arg(m_options.source));
        m_unshown = notices.join(QLatin1Char(' '));
        return reportMissingTrace();
    }
    m_unshown = notices.join(QLatin1Char(' '));

    // Drawn, with a gap where a damaged file holds no level, which the reader learns of.
    if (const QList<ZFrequency> lacking = sweep.frequenciesWithoutLevel(); !lacking.isEmpty()) {
        //: %2 is a frequency such as "942 MHz", two such as "941.8 and 942.2 MHz", or "5 frequencies from 941.8 to
        //: 942.6 MHz".
        const QString gaps = tr("The stored trace \"%1\" holds points without a level (each reads as no number), at "
                                "%2: it shows none there.")
                                 .arg(m_options.source, ZFrequency::listText(lacking));
        m_unshown = m_unshown.isEmpty() ? gaps : m_unshown + QLatin1Char(' ') + gaps;
    }
    const auto [lowest, highest] = std::minmax_element(sweep.cbegin(), sweep.cend(), frequencyLessThan);
    m_ownRange = std::pair(lowest->frequency, highest->frequency);
    auto trace = std::make_unique<ZSpectrumReferenceTrace>(sweep);
    trace->setText(QFileInfo(m_options.source).completeBaseName());
    trace->setFilename(m_options.source);
    trace->setLinePen(ZSpectrumReferenceTrace::getNextPen());
    m_ownTrace = std::move(trace);
    return m_ownTrace.get();
}

QString ZTrtSpectrumTrace::outsideText(const ZFrequency &low, const ZFrequency &high) const
{
    if (!m_ownRange || !m_options.enabled || (m_ownRange->second >= low && m_ownRange->first <= high))
        return {};
    const QString range = ZFrequency::rangeText(m_ownRange->first, m_ownRange->second);
    //: %1 names a limit or a file, %2 and %3 are ranges such as "880–960 MHz".
    return (m_options.type == Limit
                ? tr("The limit \"%1\" of a trace lies at %2, outside the measured %3: the picture does not show it.")
                : tr("The stored trace \"%1\" lies at %2, outside the measured %3: the picture does not show it."))
        .arg(m_options.source, range, ZFrequency::rangeText(low, high));
}

QString ZTrtSpectrumTrace::unconvertedText(const emu_entry *unit) const
{
    if (!m_ownTrace || !m_options.enabled || !unit)
        return {};
    const QStringList units = ZTrtMarkup::unitsNotConvertingInto(m_ownTrace->sweepData(), unit);
    if (units.isEmpty())
        return {};
    //: %1 names a limit or a file, %2 the units of its levels, such as "T", %3 the unit of the page.
    return (m_options.type == Limit
                ? tr("The limit \"%1\" of a trace is in %2, which does not convert into %3: the picture does not "
                     "show it.")
                : tr("The stored trace \"%1\" holds levels in %2, which do not convert into %3: the picture does not "
                     "show them."))
        .arg(m_options.source, units.join(QStringLiteral(", ")), emu_name(unit->id));
}

QString ZTrtSpectrumTrace::typeText() const
{
    return m_options.unknownType.value_or(typeName(m_options.type));
}

ZSpectrumTrace *ZTrtSpectrumTrace::reportMissingTrace()
{
    // A type that names none keeps the default, and is reported by it; the page names it as written.
    emit error(tr("could not create trace with type '%1'").arg(typeName(m_options.type)));
    return nullptr;
}

/// On paper, the text of a row shows the colour of its trace, in place of the row's background.
void ZTrtSpectrumTrace::styleLegend(const ZGraphicsSpectrumWidget &widget, const ZSpectrumTrace &trace) const
{
    const QListWidget *legend = widget.traceLegendWidget();
    for (int i = 0; i < legend->count(); ++i) {
        QListWidgetItem *row = legend->item(i);
        if (row->data(ZTraceInterface::KeyRole).toString() != trace.key())
            continue;
        row->setForeground(trace.linePen().color());
        if (!m_options.legend.isEmpty())
            row->setText(m_options.legend);
    }
}

#include "moc_ztrtspectrumtrace.cpp"
