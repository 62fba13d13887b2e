/*
 * Reads a "check" element into a bar type and a flag, writes both back, and switches that bar on
 * or off in a limit scene. The words of the attribute and the enum meet in typeMap(), and the enum
 * value then indexes a table of the scene's getter and setter pairs. Reading changes no scene: a
 * bar takes effect when apply() is called after setTemplate().
 */
#include "report/pages/ztrtlimitbar.h"

#include "core/util/zdomutil.h"
#include "graphics/views/limits/zgraphicslimitscene.h"

namespace {

using Scene = ZGraphicsLimitScene;

/// In the order of ZTrtLimitBar::Type.
constexpr struct
{
    bool (Scene::*isEnabled)() const;
    void (Scene::*setEnabled)(bool);
} Switches[ZExposureEvaluation::BarCount] = {
    {&Scene::isEnabledCurrent, &Scene::setEnableCurrent},
    {&Scene::isEnabledAverage, &Scene::setEnableAverage},
    {&Scene::isEnabledMaximum, &Scene::setEnableMaximum},
    {&Scene::isEnabledMaximumAverage, &Scene::setEnableMaximumAverage},
    {&Scene::isEnabledMaximumAbsolute, &Scene::setEnableMaximumAbsolute},
};

// The element comes by value, yet a QDomElement is a handle to a shared node, so the attributes
// reach the caller's document. The reverse lookup needs each type to stand only once in the map.
void describeBar(QDomElement element, ZTrtLimitBar::Type type, bool enabled)
{
    element.setAttribute(QStringLiteral("type"), ZTrtLimitBar::typeMap().key(type));
    element.setAttribute(QStringLiteral("enabled"), int(enabled));
}

} // namespace

ZTrtLimitBar::ZTrtLimitBar(QObject *parent)
    : ZTrtObject(parent)
{
}

const QMap<QString, ZTrtLimitBar::Type> &ZTrtLimitBar::typeMap()
{
    static const QMap<QString, Type> types = {
        {QStringLiteral("end"), ZExposureEvaluation::Current},
        {QStringLiteral("timeavg"), ZExposureEvaluation::Average},
        {QStringLiteral("timemax"), ZExposureEvaluation::Maximum},
        {QStringLiteral("absavg"), ZExposureEvaluation::MaximumAverage},
        {QStringLiteral("absmax"), ZExposureEvaluation::AbsoluteMaximum},
    };
    return types;
}

void ZTrtLimitBar::reset()
{
    ZTrtObject::reset();
    m_type = DefaultType;
    m_enabled = true;
    m_unknownType.reset();
    m_unknownEnabled.reset();
}

bool ZTrtLimitBar::isNull() const
{
    return false;
}

void ZTrtLimitBar::setTemplate(const QDomElement &element)
{
    if (element.isNull())
        return;

    m_enabled = testBoolean(element, QStringLiteral("enabled"), true);
    // A missing type also reads as the current value, whereas reset() leaves the average.
    m_type = typeMap().value(element.attribute(QStringLiteral("type")).toLower(), ZExposureEvaluation::Current);
    m_unknownType = choiceSlipOf(element, QStringLiteral("type"),
                                 [](const QString &text) { return typeMap().contains(text.toLower()); });
    m_unknownEnabled = flagSlipOf(element, QStringLiteral("enabled"));
    rememberTokens(element);
}

QDomNode ZTrtLimitBar::rewriteTemplateNode(QDomElement element)
{
    describeBar(element, m_type, m_enabled);
    return restoreTokens(element);
}

void ZTrtLimitBar::apply(ZGraphicsLimitScene *scene) const
{
    (scene->*Switches[m_type].setEnabled)(m_enabled);
}

void ZTrtLimitBar::createTemplateFromScene(ZGraphicsLimitScene *scene, QDomElement &element)
{
    // A QMap iterates by key, so the checks come in the order absavg, absmax, end, timeavg,
    // timemax, not in that of the enum.
    for (const Type type : typeMap())
        describeBar(ZDomUtil::appendElement(element, QStringLiteral("check")), type,
                    (scene->*Switches[type].isEnabled)());
}

#include "moc_ztrtlimitbar.cpp"
