#pragma once

#include "graphics/views/limits/zexposureevaluation.h"
#include "report/ztrtobject.h"

class ZGraphicsLimitScene;

/// One "check" of a limit: it shows or hides one of the five bars.
class ZREPORT_EXPORT ZTrtLimitBar : public ZTrtObject
{
    Q_OBJECT

public:
    using Type = ZExposureEvaluation::LimitBarType;

    explicit ZTrtLimitBar(QObject *parent = nullptr);

    /// The bars by the words of the attribute "type".
    static const QMap<QString, Type> &typeMap();

    void reset() override;
    /// Always false.
    bool isNull() const override;
    /// Ignores a null \a element. An unknown "type" is the bar of the current value.
    void setTemplate(const QDomElement &element) override;
    QDomNode rewriteTemplateNode(QDomElement element) override;

    Type type() const { return m_type; }
    /// A "type" that names no bar, an emptied one included.
    std::optional<QString> unknownType() const { return m_unknownType; }
    /// An "enabled" that is neither yes nor no, an empty one included, which hides the bar.
    std::optional<QString> unknownEnabled() const { return m_unknownEnabled; }
    bool isEnabled() const { return m_enabled; }
    /// Shows or hides the bar in \a scene.
    void apply(ZGraphicsLimitScene *scene) const;

    /// Appends a "check" to \a element for each bar of \a scene, shown or not.
    static void createTemplateFromScene(ZGraphicsLimitScene *scene, QDomElement &element);

private:
    static constexpr Type DefaultType = ZExposureEvaluation::Average;

    Type m_type = DefaultType;
    bool m_enabled = true;
    std::optional<QString> m_unknownType;
    std::optional<QString> m_unknownEnabled;
};
