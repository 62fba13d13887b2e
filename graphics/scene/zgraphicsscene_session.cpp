// Keeping the properties of a scene and its items in settings.

#include "graphics/scene/zgraphicsscene_p.h"
#include "graphics/scene/zgraphicsscenefactory.h"
#include "graphics/scene/zgraphicswidget.h"

#include <QMetaProperty>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Stored sessions hold the automatic level under a key that is not the name of its property.
constexpr const char *AutoAdjustLevelKey = "autoAdjustLevel";
constexpr const char *MeasureUnitKey = "measureUnitId";
constexpr const char *UnitScaleKey = "unitScaleId";

QVariant sessionValue(const QObject *object, const QString &key)
{
    const auto *scene = qobject_cast<const ZGraphicsScene *>(object);
    if (scene && key == QLatin1String(AutoAdjustLevelKey))
        return scene->isAutoAdjustLevel();
    return object->property(qUtf8Printable(key));
}

void setSessionValue(QObject *object, const QString &key, const QVariant &value)
{
    auto *scene = qobject_cast<ZGraphicsScene *>(object);
    if (!scene || key != QLatin1String(AutoAdjustLevelKey))
        object->setProperty(qUtf8Printable(key), value);
    else if (value.isValid())
        scene->setAutoAdjustLevel(value.toBool());
}

/// The text of a kept level of the scene's window that gives it none, as a settings file edited by hand or damaged
/// can hold it: a reference or a cut-off level that is no number, which would read as 0, or a dynamic that is none
/// above 0, which would leave the graph blank. None for any other.
std::optional<QString> keptLevelSlip(const QString &key, const QVariant &value)
{
    if (key != QLatin1String("reference") && key != QLatin1String("dynamic") && key != QLatin1String("noise"))
        return std::nullopt;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (isNumber && std::isfinite(number) && (key != QLatin1String("dynamic") || number > 0))
        return std::nullopt;
    // Unquoted, a comma in the file makes a list of what stands around it.
    return value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

/// Writes those of \a keys that \a settings hold into \a object.
void readInto(QObject *object, QStringList keys, const QSettings &settings)
{
    // A bound scene checks its levels against its unit, and resets the noise when that changes.
    std::stable_partition(keys.begin(), keys.end(), [](const QString &key) {
        return key == QLatin1String(MeasureUnitKey) || key == QLatin1String(UnitScaleKey);
    });
    for (const QString &key : qAsConst(keys)) {
        if (settings.contains(key))
            setSessionValue(object, key, settings.value(key));
    }
}

QString classNameOf(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

QStringList declaredProperties(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    QStringList names;
    for (int i = 0; i < meta->propertyCount(); ++i)
        names.append(QString::fromLatin1(meta->property(i).name()));
    return names;
}

/// Topmost first.
template <typename Widget>
QList<QObject *> widgetsOf(const QGraphicsScene &scene)
{
    QList<QObject *> widgets;
    const QList<QGraphicsItem *> items = scene.items(Qt::DescendingOrder);
    for (QGraphicsItem *item : items) {
        if (auto *widget = qobject_cast<Widget *>(item->toGraphicsObject()))
            widgets.append(widget);
    }
    return widgets;
}

} // namespace

void ZGraphicsScenePrivate::registerOwnSessionProperties()
{
    for (const char *key : {"reference", "dynamic", "noise", AutoAdjustLevelKey, "sessionData", MeasureUnitKey,
                            UnitScaleKey, "freqLogScaling"})
        q->registerSessionProperty(QLatin1String(ZGraphicsScene::SessionClassName), QLatin1String(key));
}

void ZGraphicsScene::registerSessionProperty(const QString &className, const QString &propertyName)
{
    QStringList &names = d->sessionProperties[className];
    if (!names.contains(propertyName))
        names.append(propertyName);
}

QMap<QString, QStringList> ZGraphicsScene::sessionProperties() const
{
    return d->sessionProperties;
}

QMap<QString, QList<QObject *>> ZGraphicsScene::sessionObjects()
{
    QMap<QString, QList<QObject *>> objects = {{QLatin1String(SessionClassName), {this}}};
    const QList<QObject *> widgets = widgetsOf<ZGraphicsWidget>(*this);
    for (QObject *widget : widgets)
        objects[classNameOf(widget)].append(widget);
    return objects;
}

void ZGraphicsScene::saveSession(QSettings *settings)
{
    emit sessionAboutToBeSaved();
    const QMap<QString, QList<QObject *>> objects = sessionObjects();
    for (auto group = objects.begin(); group != objects.end(); ++group) {
        const QStringList keys = d->sessionProperties.value(group.key());
        if (keys.isEmpty())
            continue;

        settings->beginWriteArray(group.key());
        for (int i = 0; i < group->size(); ++i) {
            settings->setArrayIndex(i);
            for (const QString &key : keys)
                settings->setValue(key, sessionValue(group->at(i), key));
        }
        settings->endArray();
    }
}

void ZGraphicsScene::restoreSession(QSettings *settings)
{
    const QMap<QString, QList<QObject *>> objects = sessionObjects();
    for (auto group = objects.begin(); group != objects.end(); ++group) {
        settings->beginReadArray(group.key());
        for (int i = 0; i < group->size(); ++i) {
            settings->setArrayIndex(i);
            QStringList keys = d->sessionProperties.value(group.key());
            if (group->at(i) == this)
                keys.erase(std::remove_if(keys.begin(), keys.end(),
                                          [&](const QString &key) { return !takesKeptLevel(key, *settings); }),
                           keys.end());
            readInto(group->at(i), keys, *settings);
        }
        settings->endArray();
    }

    d->skipNextRestoreDefaults = true;
    d->autoAdjustOnce = false;
    d->unitOfKeptLevels = d->levels.measureUnit;
    emit sessionRestored();
}

bool ZGraphicsScene::takesKeptLevel(const QString &key, const QSettings &settings)
{
    const std::optional<QString> slip =
        settings.contains(key) ? keptLevelSlip(key, settings.value(key)) : std::optional<QString>();
    if (!slip)
        return true;
    const double own = property(qUtf8Printable(key)).toDouble();
    const QString label = ZGraphicsSceneFactory::findLabel(*this);
    const QString graph = label.isEmpty() ? tr("a graph") : tr("the graph %1").arg(label);
    //: %1 is the level ("reference", "dynamic" or "noise"), %2 names the graph, %3 is the text of the settings file,
    //: %4 the value that the graph keeps.
    d->restoreNotices << tr("The %1 kept for %2, \"%3\", is no level that its window can take, so the graph keeps its "
                            "own, %4: set it again in its panel.")
                             .arg(key, graph, *slip, QString::number(own));
    return false;
}

QStringList ZGraphicsScene::takeRestoreNotices()
{
    return std::exchange(d->restoreNotices, {});
}

void ZGraphicsScene::applyProperties(QSettings *settings)
{
    const auto apply = [settings](QObject *object) {
        settings->beginGroup(classNameOf(object));
        readInto(object, declaredProperties(object), *settings);
        settings->endGroup();
    };

    apply(this);
    const QList<QObject *> widgets = widgetsOf<QGraphicsWidget>(*this);
    for (QObject *widget : widgets)
        apply(widget);
}
