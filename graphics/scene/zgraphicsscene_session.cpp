// Keeping the properties of a scene and its items in settings.

#include "graphics/scene/zgraphicsscene_p.h"
#include "graphics/scene/zgraphicswidget.h"

#include <QMetaProperty>
#include <QSettings>

#include <algorithm>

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
            readInto(group->at(i), d->sessionProperties.value(group.key()), *settings);
        }
        settings->endArray();
    }

    d->skipNextRestoreDefaults = true;
    d->autoAdjustOnce = false;
    d->unitOfKeptLevels = d->levels.measureUnit;
    emit sessionRestored();
}

QStringList ZGraphicsScene::takeRestoreNotices()
{
    return {};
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
