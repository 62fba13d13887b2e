#include "host/desktop/exports.h"

#include "core/recording/replay/zreplayprocessor.h"
#include "core/recording/tdr/ztdrdocument.h"
#include "core/util/zfileutil.h"
#include "data/geo/zgeodataprocessor.h"
#include "data/registry/zdatamanager.h"
#include "graphics/scene/zgraphicsscene.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/source.h"
#include "report/ztrtdocument.h"
#include "report/ztrtfiles.h"
#include "report/ztrtvariable.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDomDocument>
#include <QFileInfo>
#include <QImageWriter>
#include <QMainWindow>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int ProgressIntervalMs = 200;
constexpr QSize ImageSize(1024, 768);

// How far in time a position may lie from its sweep, and when a logger's file counts as read.
constexpr int WaypointToleranceMs = 2000;
constexpr int NmeaSilenceMs = 500;
constexpr float HighestValueMetres = 100;

QString templateFilter()
{
    return Exports::tr("Report templates (*.trt)");
}

/// Shows the progress of a running \a replay until it ends. False when the user has cancelled it.
bool waitForReplay(QWidget *window, const QString &label, ZReplayProcessor *replay)
{
    QProgressDialog progress(label, Exports::tr("Cancel"), 0, replay->recordedSweepCount(), window);
    progress.setAutoReset(false);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &progress, [&] { progress.setValue(replay->playbackPosition()); });
    QObject::connect(replay, &ZReplayProcessor::playbackStopped, &progress, &QDialog::accept);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, &QDialog::reject);
    timer.start(ProgressIntervalMs);
    if (progress.exec() == QDialog::Accepted)
        return true;
    replay->stopPlayback();
    return false;
}

bool isGpx(const QString &path)
{
    return path.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive);
}

/// Gives the reason of a failure, and in \a damage where a track that is used was cut short or damaged.
QString loadTrack(ZGeoDataProcessor &geo, const QString &path, QString &damage)
{
    QString reason;
    if (isGpx(path)) {
        QFile file(path);
        int line = 0;
        if (!file.open(QIODevice::ReadOnly))
            reason = file.errorString();
        else if (geo.loadGpxDocument(&file, &reason, &line))
            return {};
        // The points before the fault, as of a logger whose program was stopped or a file that a power cut left in
        // zero bytes, are those of the track: refused, they would all be lost for one that was not written.
        else if (geo.hasGeoData()) {
            //: %1 is the track's path, %2 a line of it, %3 what the reader found there, %4 a number of points.
            damage = (geo.trackPointCount() == 1 ? Exports::tr("The track %1 is damaged at line %2 (%3) and was read "
                                                               "only up to there: its %4 point before it is used.")
                                                 : Exports::tr("The track %1 is damaged at line %2 (%3) and was read "
                                                               "only up to there: its %4 points before it are used."))
                         .arg(path)
                         .arg(line)
                         .arg(reason)
                         .arg(geo.trackPointCount());
            return {};
        }
    } else if (geo.loadStoredNmeaContent(path, NmeaSilenceMs)) {
        return {};
    }
    return Exports::tr("Could not read the track %1. %2").arg(path, reason);
}

} // namespace

void Exports::saveImage(QWidget *window, ZGraphicsScene *scene)
{
    // Before the dialog, which could change what the graph shows.
    const QImage image = scene->renderImage(ImageSize);
    const QString path = Dialogs::askFileToSave(window, tr("Save Image"),
                                                tr("PNG Image (*.png);;JPEG Image (*.jpeg);;BMP Image (*.bmp)"),
                                                Dialogs::timeStampName());
    if (path.isEmpty())
        return;

    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, QFileInfo(path).suffix().toLatin1());
    QString reason;
    if (!writer.write(image))
        reason = writer.errorString();
    else if (ZFileUtil::saveAtomically(path, encoded.data(), &reason))
        return;
    Dialogs::showFailure(window, tr("Could not write %1: %2").arg(path, reason));
}

void Exports::generateTemplate(QWidget *window, const QList<ZGraphicsScene *> &scenes)
{
    const QDomDocument document = ZTrtDocument::createTemplateFromSceneSetup(scenes);
    const QString path = Dialogs::askFileToSave(window, tr("Generate Report Template"), templateFilter());
    QString failure;
    if (!path.isEmpty() && !ZTrtFiles::saveDocument(document, path, &failure))
        Dialogs::showFailure(window, failure);
}

void Exports::makeReport(QWidget *window)
{
    const QString templatePath = Dialogs::askFileToOpen(window, tr("Report Template"), templateFilter());
    if (templatePath.isEmpty())
        return;
    const QString recordingPath = Dialogs::askFileToOpen(window, tr("Recording to Report On"), RecordingFile::filter());
    if (recordingPath.isEmpty())
        return;
    const auto [source, openFailure] = Source::openRecording(recordingPath);
    if (!source)
        return Dialogs::showFailure(window, openFailure);

    ZTrtDocument document;
    QStringList problems;
    QObject::connect(&document, &ZTrtDocument::error, &document,
                     [&problems](const QString &text) { problems << text; });
    const auto variables = ZTrtVariable::createReportVariables(source->device(), source->recording(), &document);
    QFile templateFile(templatePath);
    if (!document.loadTemplateDocument(&templateFile, ZTrtVariable::valuesOf(variables)))
        return Dialogs::showFailure(window,
                                    tr("Could not read the template %1: %2").arg(templatePath, problems.join(u'\n')));
    if (document.pageCount() == 0)
        return Dialogs::showFailure(window,
                                    (QStringList(ZTrtDocument::noPagesText(templatePath)) + problems).join(u'\n'));

    if (!source->warning().isEmpty())
        problems << source->warning();

    const QString path = Dialogs::askFileToSave(window, tr("Save Report"), tr("Reports (*.html)"));
    if (path.isEmpty() || !document.processData(source->replay())
        || !waitForReplay(window, tr("Making the report ..."), source->replay()))
        return;

    // What the report did not use is said in the report itself, as trq-report says it: also what of the reference
    // data could not be loaded as written, which was shown in a box when it was read, where the report's reader did
    // not see it.
    QStringList notices = ZDataManager::instance()->standingProblems();
    for (const QString &warning : source->warning().split(u'\n', Qt::SkipEmptyParts)) {
        if (!notices.contains(warning))
            notices << warning;
    }
    for (const QString &notice :
         {source->replay()->leftOutText(), source->replay()->groupChangeText(), source->replay()->noLevelText(),
          source->replay()->missingLevelText(), source->replay()->doubledFrequencyText(),
          source->replay()->timelessText(), source->replay()->timeRunningBackText(),
          source->replay()->timeStandingStillText(), source->replay()->timeDomainText(),
          source->replay()->otherGainsText(), source->recording()->readDamageText(recordingPath)}) {
        if (!notice.isEmpty() && !notices.contains(notice)) {
            notices << notice;
            problems << notice;
        }
    }
    document.setNotices(notices);
    if (QString failure; !ZTrtFiles::saveReport(document, path, &failure))
        return Dialogs::showFailure(window, failure);
    if (!problems.isEmpty())
        Dialogs::showFailure(window, tr("The report %1 is incomplete: %2").arg(path, problems.join(u'\n')));
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window))
        mainWindow->statusBar()->showMessage(tr("The report was written to %1").arg(path));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Dialogs::showFailure(window, tr("The report was written to %1, but no program here opens it: open it in a "
                                        "web browser.")
                                         .arg(path));
}

void Exports::exportKml(QWidget *window)
{
    const QString recordingPath = Dialogs::askFileToOpen(window, tr("Recording to Export"), RecordingFile::filter());
    if (recordingPath.isEmpty())
        return;
    RecordingFile recording = RecordingFile::open(recordingPath);
    if (!recording.document)
        return Dialogs::showFailure(window, recording.failure);
    if (!recording.warning.isEmpty())
        Dialogs::showFailure(window, recording.warning);

    // A recording that was made with a logger has its own positions.
    const QString trackPath = Dialogs::askFileToOpen(window, tr("Track (cancel to use the recorded positions)"),
                                                     tr("Tracks (*.gpx *.nmea *.txt)"));
    ZGeoDataProcessor geo;
    QString trackDamage;
    if (const QString failure = trackPath.isEmpty() ? QString() : loadTrack(geo, trackPath, trackDamage);
        !failure.isEmpty())
        return Dialogs::showFailure(window, failure);
    if (!trackDamage.isEmpty())
        Dialogs::showFailure(window, trackDamage);
    // A fix garbled on its way would have put its sweeps elsewhere; passed over, it leaves them to other fixes.
    if (const int garbled = geo.garbledFixCount(); garbled > 0) {
        //: %1 is a number of fixes, %2 the track's path.
        Dialogs::showFailure(window,
                             (garbled == 1 ? tr("%1 fix of the track %2 came with a wrong checksum, as a "
                                                "sentence garbled on its way does, and was passed over: the "
                                                "sweeps of its time take another fix of the track, or none.")
                                           : tr("%1 fixes of the track %2 came with a wrong checksum, as "
                                                "sentences garbled on their way do, and were passed over: the "
                                                "sweeps of their times take another fix of the track, or none."))
                                 .arg(garbled)
                                 .arg(trackPath));
    }
    // A track whose every point was passed over, as one written with decimal commas, would leave the map to the
    // recorded positions without a word.
    if (!trackPath.isEmpty() && !geo.hasGeoData()) {
        // A log of sentences has no degrees with a decimal point to get wrong, but sentences of other kinds.
        Dialogs::showFailure(window, isGpx(trackPath)
                                         ? tr("The track %1 holds no point with a position that can be read (degrees "
                                              "with a decimal point): the recorded positions are used.")
                                               .arg(trackPath)
                                         : tr("The track %1 holds no fix with a position that can be read (a GPRMC or "
                                              "GPGGA sentence of a logger that has a fix): the recorded positions are "
                                              "used.")
                                               .arg(trackPath));
    } else if (const int passedOver = geo.passedOverTrackPointCount(); passedOver > 0) {
        // The sweeps of their times would take another point of the track, or none, without a word of why.
        //: %1 of %2 points; %3 is the track's path.
        Dialogs::showFailure(window,
                             (passedOver == 1
                                  ? tr("%1 of the %2 points of the track %3 has no position that can be read (degrees "
                                       "with a decimal point) and was passed over: the sweeps of its time take another "
                                       "point of the track, or none.")
                                  : tr("%1 of the %2 points of the track %3 have no position that can be read (degrees "
                                       "with a decimal point) and were passed over: the sweeps of their times take "
                                       "another point of the track, or none."))
                                 .arg(passedOver)
                                 .arg(geo.trackPointCount())
                                 .arg(trackPath));
    }
    // A time with a digit lost is read as none, as another time would move the point; so it fits no sweep, whose
    // position would otherwise come from another point without a word of why.
    if (const int untimed = geo.untimedTrackPointCount(); untimed > 0) {
        //: %1 of %2 points; %3 is the track's path.
        Dialogs::showFailure(
            window, (untimed == 1 ? tr("%1 of the %2 points of the track %3 has no time that can be read "
                                       "(yyyy-MM-ddThh:mm:ss) and fits no sweep: the sweeps of its time take another "
                                       "point of the track, or none.")
                                  : tr("%1 of the %2 points of the track %3 have no time that can be read "
                                       "(yyyy-MM-ddThh:mm:ss) and fit no sweep: the sweeps of their times take another "
                                       "point of the track, or none."))
                        .arg(untimed)
                        .arg(geo.trackPointCount())
                        .arg(trackPath));
    }
    // A time with a digit changed reads as another, and its point's position went to the sweeps of that time unsaid.
    if (const int back = geo.backInTimeTrackPointCount(); back > 0) {
        //: %1 is the track's path, %2 of %3 points.
        Dialogs::showFailure(window,
                             tr("The times of the track %1 run back at %2 of its %3 points, as where a digit of "
                                "one of them was changed: the sweeps of each time written take the position "
                                "of its point.")
                                 .arg(trackPath)
                                 .arg(back)
                                 .arg(geo.trackPointCount()));
    }

    // It takes over every recording that has sweeps.
    const ZTdrDocument *document = recording.document.get();
    geo.processTdrData(recording.document.release());
    ZReplayProcessor *replay = geo.findChild<ZReplayProcessor *>();
    if (!waitForReplay(window, tr("Reading the recording ..."), replay))
        return;
    // The map's levels go through the tables that the recording names, as a report's do: one that is missing here
    // would change each of them without a word. Sweeps left out are missing from the map, one without a time is
    // placed where the sweep before it was, and one whose carrier has no level shows a weaker field than was there.
    QStringList notices = replay ? replay->calibrationNotices() : QStringList();
    if (replay) {
        for (const QString &notice : {replay->leftOutText(), replay->noLevelText(), replay->missingLevelText(),
                                      replay->timelessText(), replay->otherGainsText()}) {
            if (!notice.isEmpty())
                notices << notice;
        }
        // The damage of a large recording, which is read as it is played, is known only now.
        if (const QString damage = document->readDamageText(recordingPath);
            !damage.isEmpty() && !recording.warning.split(u'\n').contains(damage))
            notices.prepend(damage);
    }
    if (!notices.isEmpty())
        Dialogs::showFailure(window, notices.join(u'\n'));
    const int positioned = geo.assignWaypoints(WaypointToleranceMs);
    if (positioned == 0)
        return Dialogs::showFailure(window, tr("No position is known for the time of %1.").arg(recordingPath));
    // A map without some of the sweeps may lack the strongest field of the walk.
    if (const int sweeps = geo.sweepCount(); positioned < sweeps) {
        //: %1 of %2 sweeps; %3 is the recording's path.
        Dialogs::showFailure(window, (sweeps - positioned == 1
                                          ? tr("%1 of the %2 sweeps of %3 has no position, neither its own nor one of "
                                               "the track at its time, and is left off the map.")
                                          : tr("%1 of the %2 sweeps of %3 have no position, neither their own nor one "
                                               "of the track at their time, and are left off the map."))
                                         .arg(sweeps - positioned)
                                         .arg(sweeps)
                                         .arg(recordingPath));
    }

    const QString path = Dialogs::askFileToSave(window, tr("Export KML"), tr("Maps (*.kml)"));
    if (path.isEmpty())
        return;
    geo.processMeasurementData(nullptr);
    const std::unique_ptr<QDomDocument> kml(
        geo.toKml(QFileInfo(recordingPath).completeBaseName(), HighestValueMetres, true, true, false, 0, false, 0));
    if (QString reason; !ZFileUtil::saveAtomically(path, kml->toByteArray(), &reason))
        Dialogs::showFailure(window, tr("Could not write %1: %2").arg(path, reason));
}
