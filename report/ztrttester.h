#pragma once

#include "report/zreportglobal.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class QDomDocument;
class QImage;
class QProgressDialog;
class ZGraphicsScene;
class ZReplayProcessor;
class ZSweep;
class ZTdrDocument;
class ZTrtDocument;

/// Shows how a host drives the report engine, and tries a template without an application around it. It makes one
/// report at a time.
class ZREPORT_EXPORT ZTrtTester : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString outputFolder READ outputFolder WRITE setOutputFolder)

public:
    /// The file in outputFolder() that both operations write.
    static constexpr const char *OutputFileName = "test.html";

    explicit ZTrtTester(QObject *parent = nullptr);
    ~ZTrtTester() override;

    /// The working directory at first. The folder must exist.
    QString outputFolder() const { return m_outputFolder; }
    void setOutputFolder(const QString &folder) { m_outputFolder = folder; }

    /// Starts a report from the template \a fileName and the recording \a recordingFileName, by default the one
    /// beside the template, which has ".tdr" in place of ".trt". The variables of the replayed device and of the
    /// recording get values (ZTrtVariable::createReportVariables()). The report is written from the event loop; see
    /// finished().
    ///
    /// False when the recording cannot be read or holds no sweep, and then nothing is started. Also false when the
    /// template does not load, which still gives a report, without pages. Where the replay leaves out every sweep,
    /// as lying outside the recording's range, no report is written; where it leaves out some, error() says so.
    bool testReSerialize(const QString &fileName, const QString &recordingFileName = QString());
    /// Writes a template that is generated from \a scenes. False when it cannot be written.
    bool testSceneSetup(const QList<ZGraphicsScene *> &scenes);

    /// Puts \a notice, which holds for every report, into each report that is written from now on, before its own
    /// notices; as the reference data that was loaded, and what could not be. Unlike a report's own notices it does
    /// not go to error(), as the caller has told it.
    void addStandingNotice(const QString &notice);

signals:
    /// Something has gone wrong, not necessarily for good. \a msg also goes to the debug log.
    void error(const QString &msg);
    /// The replay is over. \a written tells whether the report and all of its pictures have been saved.
    void finished(bool written);
    /// While the replay runs, a few times a second: the index of the next recorded sweep to play, of \a sweeps.
    void replayPosition(int sweep, int sweeps);

protected slots:
    void print(const QString &msg);
    /// For the ZTrtDocument that sends the signal.
    void writeReport();
    void printProcessStatus(ZSweep &sweep);

private:
    /// \a recordingRead is set to the recording, which belongs to the processor.
    ZReplayProcessor *openRecording(const QString &fileName, const ZTdrDocument **recordingRead);
    QString outputPath() const;
    /// Says \a notice on error(), and in the report.
    void tell(const QString &notice);

    QString m_outputFolder = QStringLiteral(".");
    QStringList m_notices; ///< For the report's reader.
    QStringList m_standingNotices;
    std::unique_ptr<QProgressDialog> m_progressDialog;
    qint64 m_processedSweeps = 0; ///< Of the report being made.
    QElapsedTimer m_clock;
    bool m_playedNone = false; ///< Every sweep of the replay was left out.
    bool m_ratedNone = false;  ///< Sweeps were played, and none of them held a level.
};
