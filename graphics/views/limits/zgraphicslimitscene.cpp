/*
 * Wraps a single limit widget in a scene and makes its settings storable in a session. Getters
 * read straight from the widget, so the scene holds no copy that could drift from it. Setters
 * write to the widget first; those that emit a signal do so afterwards, while that of the scale
 * comes from the widget over a connection made in the constructor. After a session is restored,
 * three settings are brought into range, and a limit that was not found leaves a notice to be
 * collected once.
 */
#include "graphics/views/limits/zgraphicslimitscene.h"

#include "core/processing/limits/zlimit.h"
#include "data/registry/zdatamanager.h"
#include "graphics/views/limits/zgraphicslimitwidget.h"

#include <algorithm>
#include <utility>

class ZGraphicsLimitScenePrivate
{
public:
    ZGraphicsLimitWidget *const widget = new ZGraphicsLimitWidget; ///< An item of the scene.
    QStringList restoreNotices;
};

ZGraphicsLimitScene::ZGraphicsLimitScene(QObject *parent)
    : ZGraphicsLayoutScene(parent)
    , d(std::make_unique<ZGraphicsLimitScenePrivate>())
{
    setup(d->widget);

    connect(this, qOverload<ZSweepProcessor *>(&ZGraphicsScene::processorChanged), d->widget,
            &ZGraphicsWidget::setProcessor);
    // A replacement happens inside the widget without a call of setLimit(), so it has to be passed
    // on from here.
    connect(d->widget, &ZGraphicsLimitWidget::limitReplaced, this, &ZGraphicsLimitScene::limitChanged);
    // setScale() and autoScale() emit nothing themselves: this is how a new scale becomes known,
    // and a refused or unchanged one stays silent.
    connect(d->widget, &ZGraphicsLimitWidget::scaleChanged, this, &ZGraphicsLimitScene::scaleChanged);
    connect(d->widget, &ZGraphicsLimitWidget::countDownTick, this, &ZGraphicsLimitScene::countDownTick);

    // A session sets them in this order, after the automatic level of the scene. The scale comes last, so that a
    // manual one stays as it was saved, and an automatic one follows the restored bars from the next sweep.
    for (const char *property :
         {"limitName", "timeFrame", "peakCount", "enabledCurrent", "enabledAverage", "enabledMaximum",
          "enabledMaximumAverage", "enabledMaximumAbsolute", "logarithmicScaling", "scale"})
        registerSessionProperty(QLatin1String(SessionClassName), QLatin1String(property));
    registerSessionProperty(QStringLiteral("ZGraphicsLimitWidget"), QStringLiteral("visibleAxes"));
    // A hand-edited file can hold what the setters take but the panel cannot show.
    connect(this, &ZGraphicsScene::sessionRestored, this, [this] {
        // Going through the setters of the scene lets listeners hear the corrected value. A stored
        // time frame of 0 becomes 1, and one of 7200 becomes 3600.
        setTimeFrame(std::clamp(timeFrame(), MinimumTimeFrame, MaximumTimeFrame));
        // No lower bound is needed, since the widget has already raised a count below 1 to 1. A
        // stored 500 becomes 300, which also resets the evaluation.
        setPeakCount(std::min(peakCount(), MaximumPeakCount));
        setScale(std::clamp(scale(), MinimumScale, MaximumScale));
    });
}

// Defined here, where ZGraphicsLimitScenePrivate is complete: std::unique_ptr needs the full type
// to delete it.
ZGraphicsLimitScene::~ZGraphicsLimitScene() = default;

ZGraphicsLimitWidget *ZGraphicsLimitScene::widget() const
{
    return d->widget;
}

const ZLimit *ZGraphicsLimitScene::limit() const
{
    return d->widget->limit();
}

void ZGraphicsLimitScene::setLimit(const ZLimit *limit)
{
    d->widget->setLimit(limit);
    // The widget emits limitReplaced() for a successor alone, not for its own setLimit(), so
    // listeners hear of this call once.
    emit limitChanged(limit);
}

QString ZGraphicsLimitScene::limitName() const
{
    return limit() ? limit()->name() : QString();
}

void ZGraphicsLimitScene::setLimitByName(const QString &name)
{
    // Null for an unknown name, which still goes on to setLimit() and so takes away the previous
    // limit. An empty name is what limitName() gives without a limit, and it leaves no notice.
    const ZLimit *limit = ZDataManager::instance()->getLimitForName(name);
    // Without one, the view rates nothing and says so; the user should know why.
    if (!limit && !name.isEmpty())
        d->restoreNotices << tr("The limit \"%1\" is not rated against: it is not installed any more.").arg(name);
    setLimit(limit);
}

QStringList ZGraphicsLimitScene::takeRestoreNotices()
{
    // The exchange hands the texts out and empties the list, so that a second call does not repeat
    // them.
    QStringList notices = ZGraphicsScene::takeRestoreNotices() + std::exchange(d->restoreNotices, {});
    notices.removeDuplicates();
    return notices;
}

int ZGraphicsLimitScene::timeFrame() const
{
    return d->widget->timeFrame();
}

void ZGraphicsLimitScene::setTimeFrame(int seconds)
{
    d->widget->setTimeFrame(seconds);
    emit timeFrameChanged(timeFrame());
}

int ZGraphicsLimitScene::peakCount() const
{
    return d->widget->peakCount();
}

void ZGraphicsLimitScene::setPeakCount(int count)
{
    d->widget->setPeakCount(count);
    // Reads the value back, since the widget may have changed it: a count of 0 is reported as 1.
    emit peakCountChanged(peakCount());
}

double ZGraphicsLimitScene::scale() const
{
    return d->widget->scale();
}

void ZGraphicsLimitScene::setScale(double percent)
{
    d->widget->setScale(percent);
}

void ZGraphicsLimitScene::autoScale()
{
    d->widget->autoScale();
}

bool ZGraphicsLimitScene::isLogarithmicScalingEnabled() const
{
    return d->widget->isLogarithmicScalingEnabled();
}

void ZGraphicsLimitScene::setEnableLogarithmicScaling(bool enabled)
{
    d->widget->setEnableLogarithmicScaling(enabled);
    emit logarithmicScalingEnabled(enabled);
}

bool ZGraphicsLimitScene::isEnabledCurrent() const
{
    return d->widget->isEnabledCurrent();
}

void ZGraphicsLimitScene::setEnableCurrent(bool enabled)
{
    d->widget->setEnableCurrent(enabled);
    emit currentEnabled(enabled);
}

bool ZGraphicsLimitScene::isEnabledAverage() const
{
    return d->widget->isEnabledAverage();
}

void ZGraphicsLimitScene::setEnableAverage(bool enabled)
{
    d->widget->setEnableAverage(enabled);
    emit averageEnabled(enabled);
}

bool ZGraphicsLimitScene::isEnabledMaximum() const
{
    return d->widget->isEnabledMaximum();
}

void ZGraphicsLimitScene::setEnableMaximum(bool enabled)
{
    d->widget->setEnableMaximum(enabled);
    emit maximumEnabled(enabled);
}

bool ZGraphicsLimitScene::isEnabledMaximumAverage() const
{
    return d->widget->isEnabledMaximumAverage();
}

void ZGraphicsLimitScene::setEnableMaximumAverage(bool enabled)
{
    d->widget->setEnableMaximumAverage(enabled);
    emit maximumAverageEnabled(enabled);
}

bool ZGraphicsLimitScene::isEnabledMaximumAbsolute() const
{
    return d->widget->isEnabledMaximumAbsolute();
}

void ZGraphicsLimitScene::setEnableMaximumAbsolute(bool enabled)
{
    d->widget->setEnableMaximumAbsolute(enabled);
    emit maximumAbsoluteEnabled(enabled);
}

int ZGraphicsLimitScene::enabledBars() const
{
    return d->widget->countEnabledBars();
}

QTime ZGraphicsLimitScene::countDown() const
{
    return d->widget->countDown();
}

void ZGraphicsLimitScene::setCountDown(QTime time)
{
    // An invalid time stops the countdown. QTime(0, 0) counts as elapsed at once, so the sweeps
    // that follow are not rated.
    d->widget->setCountDown(time);
}

QList<ZReportPeak> ZGraphicsLimitScene::listReportPeaks() const
{
    return d->widget->listReportPeaks();
}

QList<double> ZGraphicsLimitScene::listReportSweepPercents() const
{
    return d->widget->listReportSweepPercents();
}

void ZGraphicsLimitScene::setPeakReportCount(int count, bool unique)
{
    d->widget->setPeakReportCount(count, unique);
}

QColor ZGraphicsLimitScene::fontColor() const
{
    return d->widget->fontColor();
}

void ZGraphicsLimitScene::setFontColor(const QColor &color)
{
    d->widget->setFontColor(color);
}

void ZGraphicsLimitScene::reset()
{
    d->widget->reset();
}

// While the widget has no view, a rated sweep does not refresh the labels, so they can lag behind
// the evaluation. The colour is written back unchanged, so no setting is altered.
void ZGraphicsLimitScene::forceUpdate()
{
    d->widget->setFontColor(fontColor());
}

#include "moc_zgraphicslimitscene.cpp"
