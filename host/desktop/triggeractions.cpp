/*
 * Carries out what fired triggers ask for: the processor's signal queues a call that goes through
 * the trigger's actions and hands each to carryOut(). Commands, sounds and screenshots that fail
 * end in the same kind of message box that a message action shows. A second connection acts on the
 * triggers' limits when the registry's limit data change. Nothing happens until setProcessor() has
 * been given a processor.
 */
#include "host/desktop/triggeractions.h"

#include "core/processing/limits/zlimit.h"
#include "core/processing/triggers/ztrigger.h"
#include "core/processing/zsweepprocessor.h"
#include "core/util/zfileutil.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/zgraphicsscene.h"
#include "host/desktop/graphs.h"
#include "host/desktop/recorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace {

constexpr QSize ScreenshotSize(1024, 768);

// The time goes down to the millisecond, so two files made within one second still get different
// names.
QString timeStampedPath(const QString &folder, const char *suffix)
{
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return QDir(folder).filePath(QStringLiteral("trigger-%1.%2").arg(time, QLatin1String(suffix)));
}

bool startWithoutShell(const QString &commandLine)
{
    // Quotes group words: "my tool" -v gives the program my tool and the argument -v. Pipes,
    // redirections and variables are passed on as plain text. A blank command has no parts and
    // counts as a failure.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    // True says only that the program has started; how it ends is not followed.
    return QProcess::startDetached(program, arguments);
}

/// A limits file that is read again gives new limit objects, while a trigger holds the one it was given. Each trigger
/// goes over to the limit of its name, or it would go on testing the old values. One whose name is gone keeps its own.
void followReloadedLimits(const ZSweepProcessor &processor)
{
    const ZDataManager *registry = ZDataManager::instance();
    for (ZTrigger trigger : processor.triggers()) {
        const ZLimit *held = trigger.limit();
        if (!held)
            continue;
        // The old limit is still read for its name here, so it must outlive the registry's signal.
        if (const ZLimit *current = registry->getLimitForName(held->name()); current && current != held)
            trigger.setLimit(current);
    }
}

} // namespace

TriggerActions::TriggerActions(Graphs *graphs, Recorder *recorder, QWidget *window)
    : m_graphs(graphs)
    , m_recorder(recorder)
    , m_window(window)
{
}

void TriggerActions::setProcessor(ZSweepProcessor *processor)
{
    // Comes before the null check, so that passing null just lets go of the last processor.
    m_processorConnections.clear();
    if (!processor)
        return;
    // With the processor as context, the connection ends when it is destroyed, and the captured
    // pointer is not used after that.
    m_processorConnections << connect(ZDataManager::instance(), &ZDataManager::limitDataChanged, processor,
                                      [processor] { followReloadedLimits(*processor); });
    m_processorConnections << connect(processor, &ZSweepProcessor::trigger, this, [this](const ZTrigger &trigger) {
        // Not in the middle of a sweep's processing.
        QTimer::singleShot(0, this, [this, trigger] {
            const QList<ZTriggerAction> actions = trigger.actions();
            for (const ZTriggerAction &action : actions)
                carryOut(trigger.label(), action);
        });
    });
}

// The action's data change meaning with its type: a command line, a sound file, the text of a
// message, or the folder for a screenshot or recording.
void TriggerActions::carryOut(const QString &triggerLabel, const ZTriggerAction &action)
{
    const QString data = action.data();
    switch (action.type()) {
    case TriggerActionType::Command:
        if (!startWithoutShell(data))
            showMessage(triggerLabel, tr("Could not start %1").arg(data));
        break;
    case TriggerActionType::Audio:
        if (!QFileInfo::exists(data) || !QDesktopServices::openUrl(QUrl::fromLocalFile(data)))
            showMessage(triggerLabel, tr("Could not play %1").arg(data));
        break;
    case TriggerActionType::Message:
        showMessage(triggerLabel, data);
        break;
    case TriggerActionType::Screenshot:
        if (const QString failure = saveScreenshot(data); !failure.isEmpty())
            showMessage(triggerLabel, failure);
        break;
    case TriggerActionType::Recording:
        m_recorder->start(timeStampedPath(data, "tdr"));
        break;
    }
}

/// Gives the reason of a failure.
QString TriggerActions::saveScreenshot(const QString &folder) const
{
    ZGraphicsScene *scene = m_graphs->current();
    if (!scene)
        return tr("There is no graph to take a screenshot of.");
    scene->advance();

    const QString path = timeStampedPath(folder, "png");
    // Rendering happens only when the file is being written; a false from save() makes the whole
    // write fail.
    const auto write = [scene](QIODevice &file) { return scene->renderImage(ScreenshotSize).save(&file, "PNG"); };
    QString reason;
    // An empty result means success, which is what carryOut() tests for.
    return ZFileUtil::saveAtomically(path, write, &reason) ? QString() : tr("Could not write %1: %2").arg(path, reason);
}

/// Without stopping the work, and once only for a trigger that keeps firing.
void TriggerActions::showMessage(const QString &title, const QString &text)
{
    const auto boxes = m_window->findChildren<QMessageBox *>();
    for (const QMessageBox *box : boxes) {
        // A box counts only while it is visible, so the same message can come again once the user
        // has closed it.
        if (box->isVisible() && box->windowTitle() == title && box->text() == text)
            return;
    }
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, m_window);
    // Labels and texts come from the trigger, and markup in them would otherwise be rendered.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

#include "moc_triggeractions.cpp"
