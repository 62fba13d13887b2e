/*
 * Checks the making of reports end to end: made-up recordings are replayed into report templates,
 * and the HTML and pictures that come out are read back. The level in a recording rises by a known
 * step with each sweep, so the peak in the marker's table tells how many sweeps reached the
 * report. The first tests drive the document and its processor through a fixture that gathers
 * finishes, errors and images. The later ones go through the driver, which takes a template file
 * and its recording and writes test.html, and many compare the messages it emits with the notices
 * in the report. Sweeps are played in the event loop, so a test must wait for the finish before it
 * reads a result.
 */
#include "report/pages/ztrtscenepage.h"
#include "report/ztrttester.h"
#include "tests/report/reportfixtures.h"
#include "tests/support/logcapture.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTextCodec>

#include <algorithm>

namespace {

// The page holds two images, the logo in its pretext and then the drawn picture, which is why the
// tests look for the picture at index 1. Its width and height are the size that the picture is
// checked against.
constexpr char PeakTemplate[] = R"(<trt><spectrumpage width="300" height="200"><title>%MARVILOX_MODEL%</title>
    <pretext><img src="logo.png" alt="Logo"/></pretext><markerpage><marker/></markerpage></spectrumpage></trt>)";

/// The level at 950 MHz rises by 1 dB with each sweep, from -60 dBm.
QList<SweepLevels> risingTone(int count)
{
    // The last sweep is the highest, at -61 + count dBm: 12 sweeps peak at -49 dBm. A count of 0
    // gives an empty list, a recording without a sweep.
    QList<SweepLevels> sweeps;
    for (int i = 0; i < count; ++i)
        sweeps.append(sweepWith({{950, -60.0 + i}}));
    return sweeps;
}

// Adds to the common fixture a template that is already loaded, a count of the sweeps and a
// reading of the marker. GoogleTest makes a new fixture for each test, so the count and the names
// start afresh there.
class ReportProcessing : public ReportTest
{
protected:
    ReportProcessing()
    {
        // EXPECT rather than ASSERT, as a failing ASSERT returns from the function, which
        // GoogleTest does not allow in a constructor.
        EXPECT_TRUE(load(PeakTemplate));
        // This is connected before a test can add a slot of its own to the signal. Qt calls direct
        // slots in the order of their connection, so a test's slot finds the present sweep already
        // counted.
        QObject::connect(document.get(), &ZTrtDocument::processedSweep, [this] { ++processedSweeps; });
    }

    /// The value of the marker. The picture must be there, under a new name.
    QString renderPeak()
    {
        // Each call renders the report anew from the data that the document holds at that moment,
        // so it can be called more than once after a run, or from a slot.
        const QDomElement body = render();
        // Index 0 is the logo. With the picture missing, value(1) gives a null element and an
        // empty name, so the checks below fail instead of the test crashing.
        const QString name = ZTrtObject::findElements(body, "img").value(1).attribute("src");
        EXPECT_EQ(images.value(name).size(), QSize(300, 200));
        EXPECT_FALSE(pictureNames.contains(name)) << name.toStdString();
        pictureNames.append(name);
        // The last cell of the first table row holds the value: a row that ends in "| -56.000 dBm"
        // gives "-56.000 dBm". Without a table the result is an empty string.
        return tableRows(body).value(0).section('|', -1).trimmed();
    }

    // Starts a run on a processor that the document is to own. The QPointer returned turns null
    // when the processor is deleted, which lets the caller see that the document has let go of it.
    QPointer<ZReplayProcessor> handOver(int sweeps)
    {
        // release() gives up the ownership here, and the true passed below hands it to the
        // document. Keeping the unique_ptr as well would delete the processor twice.
        ZReplayProcessor *replay = replayOf(risingTone(sweeps)).release();
        EXPECT_TRUE(document->processData(replay, true));
        return replay;
    }

    // Goes on counting over all the runs of a test: two runs of 4 sweeps make 8.
    int processedSweeps = 0;
    // The picture names of the earlier renderings in this test. A name used again would let an old
    // picture pass for the new one.
    QStringList pictureNames;
};

// Takes one document through a cancelled run, three runs of processors handed over and its own
// destruction during a run. The order matters, as the list of finishes at the end covers them all.
TEST_F(ReportProcessing, SurvivesCancellingHandedOverProcessorsAndAnEmptyRecording)
{
    // Cancelling with no run under way must do nothing, so no finish may be reported for it.
    document->cancelProcessing();
    EXPECT_EQ(finishes, QList<int>());

    // Cancels from within the signal of the fifth sweep, while the document is still busy with the
    // run.
    const auto cancelling = QObject::connect(document.get(), &ZTrtDocument::processedSweep, [this] {
        if (processedSweeps == 5)
            document->cancelProcessing();
    });
    processor = replayOf(risingTone(30));
    ASSERT_TRUE(document->processData(processor.get()));
    EXPECT_EQ(awaitFinish(), ZTrtDocument::Cancelled);
    // A cancelled run keeps what it has measured. The fifth sweep is at -60 + 4 = -56 dBm, so no
    // sixth sweep may have slipped in after the cancelling.
    EXPECT_EQ(renderPeak(), "-56.000 dBm");
    QObject::disconnect(cancelling);

    // The counts fall on purpose: -58 dBm after -49 dBm shows that a run starts without the
    // maximum of the one before. The recording without a sweep finishes with 0 and leaves "-" in
    // place of a level.
    for (const auto &[sweeps, peak] : {std::pair(12, "-49.000 dBm"), std::pair(3, "-58.000 dBm"), std::pair(0, "-")}) {
        const QPointer<ZReplayProcessor> replay = handOver(sweeps);
        EXPECT_EQ(awaitFinish(), sweeps);
        // Waited for rather than checked at once, as the processor may be deleted later than the
        // finish is reported.
        EXPECT_TRUE(eventually([&] { return !replay; }));
        EXPECT_EQ(renderPeak(), peak);
    }

    // The document is destroyed while this run of 30 sweeps is under way, and must take the
    // processor that it owns with it.
    const QPointer<ZReplayProcessor> interrupted = handOver(30);
    document.reset();
    EXPECT_TRUE(eventually([&] { return !interrupted; }));
    // The run cut short by the destruction adds no entry: the list ends with the 0 of the empty
    // recording. An empty recording is no error either.
    EXPECT_EQ(finishes, QList<int>({ZTrtDocument::Cancelled, 12, 3, 0}));
    EXPECT_EQ(errors, QStringList());
}

// A slot of the finished signal may start the next run, even with the processor that has just
// finished. The document must therefore be ready for a new run by the time it emits the signal.
TEST_F(ReportProcessing, RunsOneProcessorAgainFromTheFinishedSignal)
{
    processor = replayOf(risingTone(4));
    // Runs at both finishes. It reads the peak first, since the new run replaces the data: -60 + 3
    // = -57 dBm each time, under a new picture name.
    QObject::connect(document.get(), &ZTrtDocument::processingFinished, [this] {
        EXPECT_EQ(renderPeak(), "-57.000 dBm");
        // The size check ends the chain. At the first finish the list has one entry and
        // processData() is called; at the second the left side is true, and || skips the call.
        EXPECT_TRUE(finishes.size() > 1 || document->processData(processor.get()));
    });
    ASSERT_TRUE(document->processData(processor.get()));
    ASSERT_TRUE(eventually([&] { return finishes.size() == 2; }));
    EXPECT_EQ(finishes, QList<int>({4, 4}));
    // Twice 4 sweeps. A connection to the processor left over from the first run would count the
    // sweeps of the second one twice.
    EXPECT_EQ(processedSweeps, 8);

    // This time the processor is started by itself and not through processData(), and a finish
    // with 4 sweeps is expected all the same.
    processor->startPlayback();
    EXPECT_EQ(awaitFinish(), 4);
}

TEST_F(ReportProcessing, ReportsProgressAndRefusesASecondRun)
{
    // At a delay of 20 ms, 10,000 sweeps take over three minutes, so the run is sure to be still
    // under way when the steps below interrupt it.
    processor = replayOf(risingTone(10'000));
    processor->setPlaybackDelay(20);
    QSignalSpy progress(document.get(), &ZTrtDocument::progress);
    const LogCapture log;
    // Refused for want of a processor. This gives the first of the two warnings counted below, and
    // the second run gives the other.
    EXPECT_FALSE(document->processData(nullptr));
    ASSERT_TRUE(document->processData(processor.get()));
    // The temporary unique_ptr still owns the processor and deletes it at the end of the
    // statement. A refused processor must therefore stay with the caller, even when the call
    // offers to hand it over.
    EXPECT_FALSE(document->processData(replayOf({}).get(), true));
    EXPECT_EQ(log.warnings().size(), 2);
    // The check for an empty list comes first, as last() must not be called on one.
    EXPECT_TRUE(eventually([&] { return !progress.isEmpty() && progress.last().first().toInt() > 1; }));

    // Loading a template during a run cancels that run. The finish is looked up without any
    // waiting, so it must have been reported by the time load() returns.
    ASSERT_TRUE(load(PeakTemplate));
    EXPECT_EQ(finishes, QList<int>({ZTrtDocument::Cancelled}));

    ASSERT_TRUE(document->processData(processor.get()));
    // The processor was not handed over, so its owner may delete it at any time. The document must
    // then end the run as cancelled and not wait for a sweep that cannot come.
    processor.reset();
    EXPECT_EQ(awaitFinish(), ZTrtDocument::Cancelled);
}

// Nobody watches a report being made, so it waits for no timer between its sweeps. A pace that someone has chosen
// is kept, and the processor has its own pace back when the report is done.
TEST_F(ReportProcessing, PlaysWithoutAPaceOfItsOwnAndGivesThePaceBack)
{
    processor = replayOf(risingTone(3));
    QList<int> delays;
    // Reads the pace at each sweep, that is, while the document may have changed it. After the run
    // it would be too late, as the old pace is back by then.
    QObject::connect(processor.get(), &ZSweepProcessor::sweepFinished, [&] { delays << processor->playbackDelay(); });
    ASSERT_TRUE(document->processData(processor.get()));
    EXPECT_EQ(awaitFinish(), 3);
    EXPECT_EQ(delays, QList<int>({0, 0, 0}));
    EXPECT_EQ(processor->playbackDelay(), 1);
    // The flag must stay false as well as the number go back to 1. A pace that counts as chosen
    // would be kept by the next report, which would then wait between its sweeps.
    EXPECT_FALSE(processor->isPlaybackDelayChosen());
    EXPECT_EQ(renderPeak(), "-58.000 dBm");

    // The connection above is still in place and goes on filling the list in the second run.
    delays.clear();
    processor->setPlaybackDelay(5);
    ASSERT_TRUE(document->processData(processor.get()));
    EXPECT_EQ(awaitFinish(), 3);
    EXPECT_EQ(delays, QList<int>({5, 5, 5}));
    EXPECT_EQ(processor->playbackDelay(), 5);
}

// A page of the bare base class has no scene to draw. It must give an error, and no picture, and
// the run must still come to its end.
TEST_F(ReportProcessing, ReportsAScenePageWithoutAScene)
{
    // The tag is registered with the class and not with one document, and this has to come before
    // the template that uses it is loaded.
    ZTrtDocument::registerPageClass<ZTrtScenePage>("barepage");
    ASSERT_TRUE(load("<trt><barepage/></trt>"));
    // Even without a picture to draw, the one sweep is processed, so the page is asked to render
    // itself as in any other report.
    EXPECT_EQ(process(risingTone(1)).elementsByTagName("img").size(), 0);
    EXPECT_EQ(images.size(), 0);
    EXPECT_EQ(errors, QStringList("no scene configured"));
}

// Finds the driver's dialog among the windows of the application, or returns null. The list also
// holds hidden windows, so null means that the dialog is gone and not merely hidden.
QProgressDialog *progressDialog()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *dialog = qobject_cast<QProgressDialog *>(window))
            return dialog;
    }
    return nullptr;
}

TEST(ReportDriver, WritesTheReportOfTheRecordingBesideTheTemplate)
{
    // The folder bears the template's own suffix. The name of the recording must come from
    // exchanging the suffix at the end alone: exchanging each ".trt" would look for
    // a.tdr/site.tdr.
    writeFile("a.trt/site.tdr", recordingText(risingTone(6)));
    ASSERT_TRUE(QDir().mkdir("out"));
    ZTrtTester driver;
    driver.setOutputFolder("out");
    // The spy is set up before the start, so that no finish can be missed.
    QSignalSpy finished(&driver, &ZTrtTester::finished);

    ASSERT_TRUE(driver.testReSerialize(writeFile("a.trt/site.trt", PeakTemplate)));
    // ASSERT, as the next line dereferences the pointer.
    ASSERT_TRUE(progressDialog());
    EXPECT_EQ(progressDialog()->maximum(), 6);
    QList<int> shown;
    // The document is a child of the driver and is there once testReSerialize() has returned. The
    // driver's own update of the dialog comes first, so the first sweep already reads 1.
    QObject::connect(driver.findChild<ZTrtDocument *>(), &ZTrtDocument::processedSweep,
                     [&] { shown.append(progressDialog()->value()); });
    ASSERT_TRUE(eventually([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.first().first(), true);
    // The sixth value is left out: at its maximum a QProgressDialog resets itself, and its value
    // is then -1.
    EXPECT_EQ(shown.mid(0, 5), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_FALSE(progressDialog());

    const QDomElement html = parseXml(readFile("out/test.html"));
    EXPECT_EQ(html.ownerDocument().doctype().publicId(), "-//W3C//DTD XHTML 1.0 Strict//EN");
    // The title is a variable of the recording with an "&" in it. The HTML would not parse if the
    // character had been written without being escaped.
    EXPECT_EQ(ZTrtObject::findElements(html, "h1").value(0).text(), "HF & more");
    const QString picture = ZTrtObject::findElements(html, "img").value(1).attribute("src");
    EXPECT_EQ(picture, "test_scene_1.png");
    // The page and its picture are all that is written. The logo is only referred to and is not
    // copied to the output folder.
    EXPECT_EQ(QDir("out").entryList(QDir::Files), QStringList({"test.html", picture}));
    EXPECT_EQ(QImage("out/" + picture).size(), QSize(300, 200));
}

TEST(ReportDriver, ReplaysARecordingNamedApartFromTheTemplateAndTellsItsPosition)
{
    constexpr int Sweeps = 1000; // At one a millisecond at the most, which gives the position time to be told.
    // A decoy: this recording beside the template would give a peak of -59 dBm. The one named in
    // the call has 1000 sweeps and gives -60 + 999 = 939 dBm.
    writeFile("site.tdr", recordingText(risingTone(2)));
    writeFile("elsewhere/roof.tdr", recordingText(risingTone(Sweeps)));
    ZTrtTester driver;
    QSignalSpy finished(&driver, &ZTrtTester::finished);
    QSignalSpy positions(&driver, &ZTrtTester::replayPosition);

    // No output folder is set, so test.html is written to the current one.
    ASSERT_TRUE(driver.testReSerialize(writeFile("site.trt", PeakTemplate), "elsewhere/roof.tdr"));
    // The progress bar moves by hundredths up to its end, where the dialog resets itself.
    QList<int> shown;
    QObject::connect(driver.findChild<ZTrtDocument *>(), &ZTrtDocument::processedSweep, [&] {
        // Adds a value only when it differs from the last one, so the list holds the steps of the
        // bar and not one entry for each sweep.
        if (shown.isEmpty() || shown.last() != progressDialog()->value())
            shown.append(progressDialog()->value());
    });
    ASSERT_TRUE(eventually([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.first().first(), true);
    EXPECT_EQ(tableRows(parseXml(readFile("test.html"))).value(0).section('|', -1).trimmed(), "939.000 dBm");
    // One hundredth of 1000 sweeps is 10. The values 0, 10, 20 and so on to 990 are 100 steps, and
    // the -1 of the dialog that has reset itself makes 101.
    ASSERT_EQ(shown.size(), 101);
    EXPECT_EQ(shown.mid(0, 3), QList<int>({0, 10, 20}));
    // The last entry is the -1, which would break the order, so the range stops before it.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1));
    EXPECT_EQ(shown.mid(99), QList<int>({990, -1}));

    ASSERT_FALSE(positions.isEmpty());
    int previous = 0;
    // A position is the number of sweeps played and their total. The same number may be told
    // twice, but it may not go back or pass the total.
    for (const QList<QVariant> &position : positions) {
        EXPECT_GE(position.at(0).toInt(), previous);
        EXPECT_LE(position.at(0).toInt(), Sweeps);
        EXPECT_EQ(position.at(1).toInt(), Sweeps);
        previous = position.at(0).toInt();
    }
}

namespace {

/// Makes the report of site.trt and site.tdr, which succeeds, and returns what it said.
QStringList reportOfSite()
{
    // A driver of its own for each report, so no message from an earlier call in the same test
    // gets into the list.
    ZTrtTester driver;
    QStringList errors;
    // Connected before the start, as the driver may find fault with the template before the call
    // below returns.
    QObject::connect(&driver, &ZTrtTester::error, [&errors](const QString &text) { errors << text; });
    QSignalSpy finished(&driver, &ZTrtTester::finished);
    EXPECT_TRUE(driver.testReSerialize("site.trt"));
    EXPECT_TRUE(eventually([&] { return !finished.isEmpty(); }));
    // Where the wait has run out, value() gives an empty list and then an invalid QVariant, so the
    // check fails without reading past the end.
    EXPECT_EQ(finished.value(0).value(0), true);
    return errors;
}

} // namespace

TEST(ReportDriver, FillsInTheRecordingsVariablesAndLeavesTheDefaultsOfWhatItLacks)
{
    // The recording has a location but no title. The title therefore falls back to the default
    // that the template declares, and the location does not.
    writeFile("site.tdr", recordingText(risingTone(3), {{"Location", "Roof"}}));
    // A slip in a token's name reads as empty, and is told where the report's reader sees it.
    writeFile("site.trt", R"(<trt><variable name="RECORDING_TITLE" default="Site survey"/>
        <titlepage><title>%RECORDING_TITLE%</title><content><p>%RECORDING_LOCATION%%RECORDING_LOCATON%:
        %RECORDING_RECORD_COUNT% sweeps, %RECORDING_DATE_STOPPED%%MAST_HEIGHT%</p></content></titlepage></trt>)");
    const QStringList errors = reportOfSite();

    const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
    EXPECT_EQ(page.firstChildElement("h1").text(), "Site survey");
    // Both unknown tokens leave nothing behind: "Roof" is followed at once by the colon, and the
    // date by the end of the text. simplified() folds the line breaks of the template into single
    // blanks.
    EXPECT_EQ(pageBlock(page, "content").text().simplified(), "Roof: 3 sweeps, Friday, March 1, 2024 12:00:03 PM UTC");
    // With the name that it is a slip of, where one is nearest.
    const QStringList slips = {"The template names %MAST_HEIGHT%, which is no variable known here: it reads as empty.",
                               "The template names %RECORDING_LOCATON%, which is no variable known here: it reads as "
                               "empty. The nearest that is known is %RECORDING_LOCATION%."};
    // These come in the order of their names and not of their places, as the template writes
    // RECORDING_LOCATON first.
    EXPECT_EQ(errors, slips);
    // The text of neighbouring elements has nothing between it, so the notices are joined with an
    // empty string.
    EXPECT_EQ(pageBlock(page, "report-notices").text().simplified(), slips.join(QString()));
}

// A token in small letters, or one that lost a "%" at an end, stood in the report as written without a word.
TEST(ReportDriver, SaysWhichTokensAreWrittenOtherwiseThanATokenIs)
{
    writeFile("site.tdr", recordingText(risingTone(3), {{"Location", "Roof"}}));
    // Holds look-alikes as well. The "%" that ends %RECORDING_LOCATION% must not be taken for the
    // start of an unfinished %RECORDING_TITLE, and 50%RH is plain text.
    writeFile("site.trt", R"(<trt><variable name="SITE" default="7"/><!-- %Recording_Title% -->
        <titlepage><title>%recording_location%</title><content><p>%RECORDING_LOCATION%%Site%:
        %RECORDING_RECORD_COUNT sweeps, %RECORDING_LOCATION%RECORDING_TITLE, 50%RH %Mast% %RECORDING_LOCATION%
        %recording_location% %RECORDING_RECORD_COUNT_IN_FILE# RECORDING_LOCATION%</p></content></titlepage></trt>)");
    const QStringList errors = reportOfSite();

    const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
    EXPECT_EQ(page.firstChildElement("h1").text(), "%recording_location%") << "read as before";
    // Only the complete tokens in capitals are replaced. All else must come out character for
    // character, including the tokens that a message is given for.
    EXPECT_EQ(pageBlock(page, "content").text().simplified(),
              "Roof%Site%: %RECORDING_RECORD_COUNT sweeps, RoofRECORDING_TITLE, 50%RH %Mast% Roof "
              "%recording_location% %RECORDING_RECORD_COUNT_IN_FILE# RECORDING_LOCATION%");
    // Of names that are no variable's, and of a comment, nothing is said; each is said once.
    const QStringList told = {
        "The template writes %recording_location%, which is no token, as the name of a variable is written in "
        "capitals: it stands in the report as written. The token meant is %RECORDING_LOCATION%.",
        "The template writes %Site%, which is no token, as the name of a variable is written in capitals: it stands "
        "in the report as written. The token meant is %SITE%.",
        "The template writes %RECORDING_RECORD_COUNT without the \"%\" that ends a token: it stands in the report as "
        "written. The token meant is %RECORDING_RECORD_COUNT%.",
        "The template writes %RECORDING_RECORD_COUNT_IN_FILE# without the \"%\" that ends a token: it stands in the "
        "report as written. The token meant is %RECORDING_RECORD_COUNT_IN_FILE#%.",
        "The template writes RECORDING_LOCATION% without the \"%\" that begins a token: it stands in the report as "
        "written. The token meant is %RECORDING_LOCATION%.",
    };
    // These follow their places in the template. %recording_location% is written twice and told
    // once. The name with "_IN_FILE#" is told whole, and not as the shorter RECORDING_RECORD_COUNT
    // that it begins with.
    EXPECT_EQ(errors, told);
    EXPECT_EQ(pageBlock(page, "report-notices").text().simplified(), told.join(QString()));
}

// An entry of the recording under a name with a slip left the token of the entry meant empty, or at the template's
// default, without a word.
TEST(ReportDriver, SaysWhichEntryOfTheRecordingATokenOfNoEntryIsNearest)
{
    // An entry is read by its name in capitals after RECORDING_USERDATA_, so "Operater" fills
    // RECORDING_USERDATA_OPERATER and not the name that the template asks for.
    writeFile("site.tdr", recordingText(risingTone(3), {{"Operater", "Jo"}, {"Mast", "North"}}));
    writeFile("site.trt", R"(<trt><variable name="RECORDING_USERDATA_MAST_NO" default="1"/>
        <titlepage><title>Roof</title><content><p>%RECORDING_USERDATA_OPERATOR%/%RECORDING_USERDATA_MAST%/
        %RECORDING_USERDATA_MAST_NO%/%RECORDING_USERDATA_WEATHER%</p></content></titlepage></trt>)");
    const QStringList errors = reportOfSite();

    const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
    // From left to right: the operator is empty, the mast is North, the mast's number has its
    // default of 1, and the weather is empty. MAST_NO begins like MAST but is not near enough to
    // count as a slip.
    EXPECT_EQ(pageBlock(page, "content").text().simplified(), "/North/ 1/") << "read as before";
    const QString slip = "The template names %RECORDING_USERDATA_OPERATOR%, an entry that the recording does not hold: "
                         "it reads as empty. The nearest that the recording holds is %RECORDING_USERDATA_OPERATER%.";
    // An entry that the recording lacks, of no name near one that it holds, is no slip.
    EXPECT_EQ(errors, QStringList(slip));
    EXPECT_EQ(pageBlock(page, "report-notices").text().simplified(), slip);

    // The template's default stands in, as for a recording without the entry, which is worse than a blank.
    writeFile("site.trt", R"(<trt><variable name="RECORDING_USERDATA_OPERATOR" default="Sam"/>
        <titlepage><title>Roof</title><content><p>%RECORDING_USERDATA_OPERATOR%</p></content></titlepage></trt>)");
    // The recording is still the one written above and only the template has changed. The message
    // now quotes the default, as that is what the reader sees.
    EXPECT_EQ(reportOfSite(), QStringList("The template names %RECORDING_USERDATA_OPERATOR%, an entry that the "
                                          "recording does not hold: it reads as its default, \"Sam\". The nearest "
                                          "that the recording holds is %RECORDING_USERDATA_OPERATER%."));
}

// A declaration with a slip made a variable of the template's own, which no recording fills: every report was titled
// by the template's default, without a word.
TEST(ReportDriver, SaysWhichVariableItDeclaresIsASlipOfOneThatARecordingGives)
{
    writeFile("site.tdr", recordingText(risingTone(3), {{"Title", "Roof 7"}}));
    // SITE_NUMBER and RECORDING_UNUSED are declared rightly, as names of the template's own that
    // are near no known one. The prefix RECORDING_ alone must not cause a message.
    writeFile("site.trt", R"(<trt><variable name="RECORDING_TITEL" default="Site survey"/>
        <variable name="RECORDING_TITLE" default="Survey"/><variable name="SITE_NUMBER" default="7"/>
        <variable name="MARVILOX_DESCRIPTOIN" default="An analyser"/><variable name="RECORDING_UNUSED" default="-"/>
        <titlepage><title>%RECORDING_TITEL%</title><content><p>%RECORDING_TITLE%/%SITE_NUMBER%/
        %MARVILOX_DESCRIPTOIN%</p></content></titlepage></trt>)");
    const QStringList errors = reportOfSite();

    const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
    EXPECT_EQ(page.firstChildElement("h1").text(), "Site survey") << "read as before";
    // The title of the recording wins over the default "Survey" of the variable that is spelled
    // rightly, while the misspelled one beside it keeps its default.
    EXPECT_EQ(pageBlock(page, "content").text().simplified(), "Roof 7/7/ An analyser");
    // Told in the order of the names: MARVILOX_DESCRIPTOIN comes first, although it is declared
    // later.
    EXPECT_EQ(errors, (QStringList{"The template declares the variable MARVILOX_DESCRIPTOIN, which neither a recording "
                                   "nor an analyser gives: it reads as its default, \"An analyser\". The nearest that "
                                   "one gives is MARVILOX_DESCRIPTION.",
                                   "The template declares the variable RECORDING_TITEL, which neither a recording nor "
                                   "an analyser gives: it reads as its default, \"Site survey\". The nearest that one "
                                   "gives is RECORDING_TITLE."}));
}

// "&nbsp;" written as in HTML was left out of the report's text without a word.
TEST(ReportDriver, SaysWhichEntitiesOfItsTemplateXmlDoesNotKnow)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    // Only the two unknown entities count. &amp; and &lt; belong to XML itself, &#169; is a
    // number, and in a comment or a CDATA section an entity is mere text.
    writeFile("site.trt", R"(<trt><titlepage><title>Site&nbsp;survey &amp; &#169;</title>
        <content><p>&copy; &nbsp;<!-- &euro; --><![CDATA[&pound;]]> &lt;</p></content></titlepage></trt>)");
    const QStringList errors = reportOfSite();

    // &nbsp; is written twice and named once, and the names stand in the order of their first use.
    const QString told = "The template writes &nbsp;, &copy;, which XML does not know: the report leaves each out of "
                         "its text. Write the character itself, or its number, as &#160; for &nbsp;.";
    EXPECT_EQ(errors, QStringList(told));
    const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
    // The entity leaves not even a blank, so the two words run together. The "&" and the character
    // given by its number stay.
    EXPECT_EQ(page.firstChildElement("h1").text(), "Sitesurvey & \u00a9");
    EXPECT_EQ(pageBlock(page, "report-notices").text().simplified(), told);

    // Of many, the first few are named.
    writeFile("site.trt", "<trt><titlepage><title>&a; &b; &c; &d; &e; &f; &g; &a;</title></titlepage></trt>");
    // Eight are written, but &a; is there twice, which leaves seven names: five are listed and "2
    // more" stands for &f; and &g;.
    EXPECT_EQ(reportOfSite(), QStringList("The template writes &a;, &b;, &c;, &d;, &e; and 2 more, which XML does not "
                                          "know: the report leaves each out of its text. Write the character itself, "
                                          "or its number, as &#160; for &nbsp;."));
}

// A template saved as Latin-1 showed its accented letters as signs of what could not be read, without a word.
TEST(ReportDriver, SaysWhereItsTemplateIsNotUtf8AsItIsRead)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    // The byte E4 is "ä" in Latin-1. In UTF-8 it would begin a longer sequence, which the "m"
    // after it cannot continue. The escape ends before that "m", as it is no hexadecimal digit.
    const QByteArray body = "<trt>\n<titlepage><title>D\xe4mpfung</title></titlepage></trt>";
    const QString told = "The template holds bytes that are not UTF-8, the first on line 3, as a file saved as Latin-1 "
                         "does: the report shows each as \"\uFFFD\". Save the template as UTF-8.";
    const struct
    {
        QByteArray declaration;
        QStringList errors;
        QString title;
    } cases[] = {
        {"<?xml version='1.0' encoding='UTF-8'?>\n", {told}, "D\uFFFDmpfung"},
        {"\n", {told}, "D\uFFFDmpfung"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>\n", {}, "D\u00e4mpfung"},
    };
    for (const auto &c : cases) {
        writeFile("site.trt", c.declaration + body);
        EXPECT_EQ(reportOfSite(), c.errors) << c.declaration.constData();
        const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
        EXPECT_EQ(page.firstChildElement("h1").text(), c.title) << c.declaration.constData();
    }
}

// A template saved as UTF-16, as Windows PowerShell's Out-File writes it, gave a report of its variables' names in
// place of their values without a word, or under the declaration of UTF-8 that it kept, no report.
TEST(ReportDriver, ReadsATemplateSavedAsUtf16OrUtf32)
{
    writeFile("site.tdr", recordingText(risingTone(2), {{"Title", "Roof 7"}}));
    const QString body = "<trt><titlepage><title>%RECORDING_TITLE% D\u00e4mpfung</title></titlepage></trt>";
    // The first case declares UTF-8 although it is saved as UTF-16, and the fourth declares
    // nothing. The bytes themselves have to decide, and not what the declaration says.
    const struct
    {
        const char *codec;
        QString declaration;
    } cases[] = {
        {"UTF-16LE", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {"UTF-16LE", "<?xml version='1.0' encoding='utf-16'?>\r\n"},
        {"UTF-16BE", "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\n"},
        {"UTF-16BE", ""},
        {"UTF-32LE", "<?xml version=\"1.0\" encoding=\"UTF-32\"?>\n"},
    };
    for (const auto &c : cases) {
        // The sum in brackets makes a std::string first, to which the codec's name can be added.
        // The same codec comes up twice, so the declaration is needed to tell the cases apart.
        SCOPED_TRACE(c.codec + (" " + c.declaration).toStdString());
        // The byte order mark is put before the text as a character and goes through the same
        // codec as the rest. With no declaration in front, it is what the file begins with.
        writeFile("site.trt",
                  QTextCodec::codecForName(c.codec)->fromUnicode(QChar(QChar::ByteOrderMark) + c.declaration + body));
        // No message is expected even where the declaration contradicts the bytes, as the text is
        // read without loss.
        EXPECT_EQ(reportOfSite(), QStringList());
        const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
        EXPECT_EQ(page.firstChildElement("h1").text(), "Roof 7 D\u00e4mpfung");
    }
}

// A block of declarations copied from another template would give a variable another default without a word.
TEST(ReportDriver, SaysWhichVariableItsTemplateDeclaresWithAnotherDefault)
{
    writeFile("site.tdr", recordingText(risingTone(2), {{"Location", "Roof"}}));
    // UNUSED is declared with a default and again without one, but no token reads it, and no
    // message is expected for it.
    writeFile("site.trt", R"(<trt><variable name="RECORDING_TITLE" default="Site survey"/>
        <variable name="RECORDING_LOCATION" default="Mast"/><variable name="OPERATOR" default="Ann"/>
        <variable name="RECORDING_TITLE" default="Survey"/><variable name="RECORDING_LOCATION" default="Tower"/>
        <variable name="OPERATOR" default="Ann"/><variable name="UNUSED" default="a"/><variable name="UNUSED"/>
        <titlepage><title>%RECORDING_TITLE%</title><content><p>%RECORDING_LOCATION% by %OPERATOR%</p></content>
        </titlepage></trt>)");
    const QStringList errors = reportOfSite();

    // The recording gives the location, and the operator is declared twice alike: neither default is in question.
    const QString told = "The template declares the variable RECORDING_TITLE more than once, with the defaults "
                         "\"Site survey\", \"Survey\": the last one stands.";
    EXPECT_EQ(errors, QStringList(told));
    const QDomElement page = parseXml(readFile("test.html")).lastChildElement("body").firstChildElement();
    // The later of the two defaults. The recording has no title that could stand in front of it.
    EXPECT_EQ(page.firstChildElement("h1").text(), "Survey");
    EXPECT_EQ(pageBlock(page, "content").text().simplified(), "Roof by Ann");
    EXPECT_EQ(pageBlock(page, "report-notices").text().simplified(), told);
}

// A slip in a page's tag would leave the page out without a word; an element of another name is for another reader.
TEST(ReportDriver, SaysWhichElementOfItsTemplateItLeavesOutForASlip)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    // "notes" and "help" are near no known name and must pass in silence, while the four others
    // are each a letter or two away from one.
    writeFile("site.trt", R"(<trt><headr><title>Head</title></headr><titlepage><title>Site</title></titlepage>
        <custompag/><spectrumpgae/><titelpage/><notes>for another reader</notes><help/></trt>)");
    const QStringList errors = reportOfSite();

    // Both texts are given to one arg() call, which fills them in at once, so a "%" in the first
    // could not be taken for a place of the second.
    const auto leftOut = [](const QString &tag, const QString &nearest) {
        return QString("The template's element %1 is not known here, and the report leaves it out; the nearest that "
                       "is known is %2.")
            .arg(tag, nearest);
    };
    // "headr" is as near to head as to header, so both are offered.
    const QStringList notices = {leftOut("headr", "head or header"), leftOut("custompag", "custompage"),
                                 leftOut("spectrumpgae", "spectrumpage"), leftOut("titelpage", "titlepage")};
    // The errors and the report differ in the last entry: the driver emits that no page handler is
    // registered for titelpage, while the report's notices put it in the same words as the others.
    EXPECT_EQ(errors,
              QStringList({notices[0], notices[1], notices[2], "No page handler registered for tag titelpage"}));
    const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
    const QStringList shown = reportNotices(body);
    EXPECT_EQ(shown, notices);
    EXPECT_EQ(body.elementsByTagName("h1").size(), 1) << "the title page alone";
}

// A field written "feild", or placed "rihgt", would be missing or stand on the left without a word. A variable's name
// or default written "nmae" or "defualt" would be lost: its token would read as empty, or as what the recording gives,
// and a recording without a title would give a report without one.
TEST(ReportDriver, SaysWhichFieldOrVariableOfItsTemplateHasASlip)
{
    const struct
    {
        // Also the word by which the messages of the case are picked out. The unknown %LOST% in
        // the first template may draw a message of its own, which is not what is tested here.
        const char *kind;
        const char *templateText;
        QStringList notices;
        // Text that must stand in the body. "[] [Hall]" shows that OWNER lost its default to the
        // slip, while PLACE kept its own in spite of an attribute that is near no known one.
        const char *shown;
    } cases[] = {
        {"field",
         R"(<trt><header><field position="rihgt">A</field><feild>B</feild>
            <field postion="right">C</field><field position="%LOST%">D</field><field position="center">E</field></header>
            <footer><field position="Left">F</field></footer><titlepage><title>Site</title></titlepage></trt>)",
         {"The element feild is not known here, and the report leaves it out; the nearest that is known is field.",
          "A field of the header has the position \"rihgt\", which is none of left, center and right: it stands on the "
          "left.",
          "The attribute postion of the field is not known here: what it was meant to set takes its default. The "
          "nearest that is known is position.",
          "A field of the footer has the position \"Left\", which is none of left, center and right: it stands on the "
          "left."},
         "Site"},
        {"variable",
         R"(<trt><variable nmae="RECORDING_TITLE" default="Roof"/>
            <variable name="OWNER" defualt="Ann"/><variable name="PLACE" default="Hall" note="kept"/>
            <titlepage><title>%RECORDING_TITLE%</title><content>[%OWNER%] [%PLACE%]</content></titlepage></trt>)",
         {"The attribute nmae of the variable is not known here: what it was meant to set takes its default. The "
          "nearest that is known is name.",
          "The attribute defualt of the variable is not known here: what it was meant to set takes its default. The "
          "nearest that is known is default."},
         "[] [Hall]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        writeFile("site.tdr", recordingText(risingTone(2)));
        writeFile("site.trt", c.templateText);
        const QStringList errors = reportOfSite();
        // The field whose position is %LOST% is not among the notices: a position that reads as
        // empty is not told as a wrong one. "Left" is, as capitals count.
        EXPECT_EQ(errors.filter(c.kind), c.notices);
        const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
        EXPECT_EQ(reportNotices(body).filter(c.kind), c.notices);
        EXPECT_TRUE(body.text().contains(c.shown)) << body.text();
    }
}

// A "contnet" left a title page or a notes page empty, and a "tilte" the report without its title, without a word.
TEST(ReportDriver, SaysAtTheTopOfAPageWhichOfItsElementsItLeavesOutForASlipInItsName)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    writeFile("site.trt", R"(<trt><titlepage><tilte>Site</tilte><content><p>A</p></content></titlepage>
        <custompage><title>Notes</title><contnet><p>B</p></contnet><posttext>C</posttext></custompage>
        <custompage><title>Kept</title><content><p>D</p></content><notes>for another reader</notes></custompage>
        <titlepage><contnet>E</contnet></titlepage></trt>)");
    // The messages are not used here. Each notice must stand on the page that it is about, which
    // the pages below are read for.
    reportOfSite();

    const auto leftOut = [](const QString &tag, const QString &nearest) {
        return QString("The element %1 is not known here, and the report leaves it out; the nearest that is known is "
                       "%2.")
            .arg(tag, nearest);
    };
    const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
    QStringList texts;
    // Each page is a div directly in the body, in the order of the template.
    for (QDomElement page = body.firstChildElement("div"); !page.isNull(); page = page.nextSiblingElement("div"))
        texts << page.text().simplified();
    // ASSERT, as the loop below indexes two arrays of four entries by the number of the page.
    ASSERT_EQ(texts.size(), 4);
    const QStringList notices[] = {
        {leftOut("tilte", "title")}, {leftOut("contnet", "content")}, {}, {leftOut("contnet", "content")}};
    // The end of each page's text. The second page lost its content but still shows its posttext
    // "C". Any text ends with the empty string, so the last entry checks nothing.
    const char *const contents[] = {"A", "C", "D", ""};
    int index = 0;
    for (QDomElement page = body.firstChildElement("div"); !page.isNull(); page = page.nextSiblingElement("div")) {
        SCOPED_TRACE(index);
        EXPECT_EQ(pageNotices(page), notices[index]);
        EXPECT_TRUE(texts[index].endsWith(contents[index])) << texts[index];
        ++index;
    }
}

// A part written a level too high or too low, as a marker without its marker page or a page inside another, was left
// out without a word.
TEST(ReportDriver, SaysWhichOfItsPartsAPageLeavesOutForStandingOutsideItsPlace)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    writeFile("site.trt", R"(<trt><header><content>X</content><field>H</field></header>
        <titlepage><title>Site</title><field>F</field><content>A</content></titlepage>
        <spectrumpage width="300"><marker>lost</marker><markerpage><trace type="min"/><marker>kept</marker>
        </markerpage></spectrumpage>
        <custompage><title>Notes</title><content>B</content><waterfallpage width="300"/></custompage></trt>)");
    reportOfSite();

    const auto outside = [](const QString &tag, const QString &home) {
        return QString("The element %1 belongs in %2, and the report leaves it out here.").arg(tag, home);
    };
    const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
    // The header is not on a page, so what is wrong in it is told at the top of the report. The
    // misplaced parts of the pages are told on those pages.
    EXPECT_EQ(reportNotices(body).filter("belongs"), QStringList({outside("content", "a titlepage or custompage")}));
    // One list for each page. On the second, the trace is told for standing in the markerpage: it
    // belongs one level higher, beside it.
    const QList<QStringList> notices = {
        {outside("field", "a header or footer")},
        {outside("marker", "a markerpage"), outside("trace", "a spectrumpage or channelpowerpage")},
        {outside("waterfallpage", "the template's root, trt")}};
    EXPECT_EQ(noticesOfEachPage(body, "belongs"), notices);
    EXPECT_TRUE(body.text().contains("kept"));
    // The marker outside its markerpage is left out altogether, and the notice must not quote its
    // text either.
    EXPECT_FALSE(body.text().contains("lost"));
}

// A second scaling, content or header, as a copy meant to replace the first, changed nothing without a word.
TEST(ReportDriver, SaysWhichOfThePartsThatItReadsOnceATemplateWritesMoreThanOnce)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    writeFile("site.trt", R"(<trt><header><field>First</field></header><header><field>Second</field></header>
        <custompage><title>Notes</title><content>A</content><content>B</content></custompage>
        <titlepage><title>One</title><title>Two</title><title>Three</title><content>C</content></titlepage>
        <spectrumpage width="300"><scaling reflevel="-110" dynamic="140"/><scaling reflevel="-60" dynamic="60"/>
        <trace type="max"/><trace type="min"/><markerpage><marker>kept</marker></markerpage>
        <markerpage><marker>lost</marker></markerpage></spectrumpage></trt>)");
    reportOfSite();

    const auto once = [](const QString &tag) {
        return QString("The element %1 is written twice here: the report reads the first and leaves out the other.")
            .arg(tag);
    };
    const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
    // The header is a part of the template itself, so it is told at the top of the report and in
    // slightly different words.
    EXPECT_EQ(reportNotices(body).filter("written"),
              QStringList("The template's element header is written twice: the report reads the first and leaves out "
                          "the other."));
    // Three titles are told as a number and with "the others", two parts as "twice". The two
    // traces are not told, as a page may have any number of them.
    const QList<QStringList> notices = {
        {once("content")},
        {"The element title is written 3 times here: the report reads the first and leaves out the others."},
        {once("scaling"), once("markerpage")}};
    EXPECT_EQ(noticesOfEachPage(body, "written"), notices);
    // What is read is as before: the first of each, and every trace.
    for (const char *shown : {"First", "A", "One", "kept"})
        EXPECT_TRUE(body.text().contains(shown)) << shown;
    for (const char *left : {"Second", "Two", "lost"})
        EXPECT_FALSE(body.text().contains(left)) << left;
}

// "<trace>avg</trace>" drew the maximum under the legend Average, and "<limit>ICNIRP …</limit>" rated against none.
TEST(ReportDriver, SaysWhereATemplateWritesAsTextWhatAPartReadsFromItsAttributes)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    // The trace that holds a single blank is no mistake and must not be told. The text of the
    // limit is quoted without the list inside it, which is a part of its own.
    writeFile("site.trt", R"(<trt><spectrumpage width="300"><trace legend="Average">avg</trace>
        <trace type="min"> </trace><scaling reflevel="-110" dynamic="140">9</scaling></spectrumpage>
        <limitpage><limit>ICNIRP 2010 Population E-Field<list peaks="3"/></limit></limitpage></trt>)");
    reportOfSite();

    const auto unread = [](const QString &text, const QString &tag) {
        return QString("The text \"%1\" in the element %2 is not read, only its attributes are.").arg(text, tag);
    };
    const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
    // In the order in which the template writes the parts, one list for each page.
    const QList<QStringList> notices = {{unread("avg", "trace"), unread("9", "scaling")},
                                        {unread("ICNIRP 2010 Population E-Field", "limit")}};
    EXPECT_EQ(noticesOfEachPage(body, "is not read"), notices);
}

// An end tag moved below the next part puts that part inside one that holds none: the page's title, the scaling of the
// markers and the list of the peaks were lost without a word.
TEST(ReportDriver, SaysWhereATemplateWritesAPartInsideOneThatHoldsNone)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    // A trace is read wherever it stands in its page, also inside its options.
    writeFile("site.trt", R"(<trt><spectrumpage width="300"><scaling reflevel="-110" dynamic="140"><title>Roof</title>
        </scaling><trace type="max"><options smooth="1"/></trace><markerpage><marker>Top<scaling unit="9"/></marker>
        </markerpage></spectrumpage><channelpowerpage width="300"><options channels="1"><title>Power</title>
        <trace type="max" enabled="1"/></options></channelpowerpage></trt>)");
    reportOfSite();

    // The second name has two places in the text, and arg() fills in both.
    const auto inside = [](const QString &part, const QString &holder) {
        return QString("The element %1 inside the %2 is not read, as a %2 holds no parts: the report leaves it out.")
            .arg(part, holder);
    };
    const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
    // The trace inside the options of the second page is missing here on purpose: it is read
    // there, so only the title beside it is lost.
    const QList<QStringList> notices = {
        {inside("title", "scaling"), inside("options", "trace"), inside("scaling", "marker")},
        {inside("title", "options")}};
    EXPECT_EQ(noticesOfEachPage(body, "holds no parts"), notices);
    EXPECT_FALSE(body.text().contains("Roof"));
}

// A part written without its '<' is text of the part that holds it, which reads none: the average was missing from the
// picture, and a page from the report, without a word.
TEST(ReportDriver, SaysWhereATemplateHoldsAPartThatLostItsOpeningBracket)
{
    writeFile("site.tdr", recordingText(risingTone(2)));
    // A ">" by itself is allowed in the text of an XML document. A part without its "<" therefore
    // does not stop the template from being parsed, and turns into text.
    writeFile("site.trt", R"(<trt>custompage/><header>Roof <field>F</field></header>
        <spectrumpage width="300"><trace type="max"/>trace type="avg"/></spectrumpage>
        <custompage><title>Notes</title>Seen nowhere<content>Shown</content></custompage></trt>)");
    const QStringList errors = reportOfSite();

    // Shows the whole text that was found, trimmed: "Roof " in the header is told as "Roof".
    const auto unread = [](const QString &text, const QString &tag) {
        return QString("The text \"%1\" in the element %2 is not read, only the parts inside it are: a part that lost "
                       "its '<' is left out so.")
            .arg(text, tag);
    };
    // Text directly in the root belongs to no part, so its message has a wording of its own.
    const QString root =
        "The template's text \"custompage/>\" outside its parts is not read: a part that lost its '<' is left out so.";
    EXPECT_TRUE(errors.contains(root)) << qPrintable(errors.join('\n'));
    const QDomElement body = parseXml(readFile("test.html")).lastChildElement("body");
    // The text of the header comes before that of the root, although the template has the root's
    // text first.
    EXPECT_EQ(reportNotices(body).filter("not read"), QStringList({unread("Roof", "header"), root}));
    const QList<QStringList> notices = {{unread("trace type=\"avg\"/>", "spectrumpage")},
                                        {unread("Seen nowhere", "custompage")}};
    EXPECT_EQ(noticesOfEachPage(body, "is not read"), notices);
    EXPECT_TRUE(body.text().contains("Shown"));
}

// Goes through the failures in turn with one driver: no recording, a full disk and a template that
// cannot be parsed. A failure must leave the driver able to make the next report.
TEST(ReportDriver, LogsWhatFails)
{
    QFile::remove("site.tdr"); // Another test in the same process may have left one.
    const LogCapture log;
    ZTrtTester driver;
    QSignalSpy finished(&driver, &ZTrtTester::finished);
    // Without a recording the call fails at once. No finish is emitted, which the count of 1 after
    // the next report relies on, and no document is left among the driver's children.
    EXPECT_FALSE(driver.testReSerialize(writeFile("site.trt", PeakTemplate)));
    EXPECT_TRUE(log.contains("site.tdr"));
    EXPECT_EQ(driver.children(), QObjectList());

    writeFile("site.tdr", recordingText(risingTone(2)));
    {
        // Holds until the end of the block. The start succeeds, and the failure shows only when
        // the picture is to be written, so it comes as a finish with false and not as the return
        // value.
        const FullDisk roomForTheTextOnly(3000);
        EXPECT_TRUE(driver.testReSerialize("site.trt"));
        ASSERT_TRUE(eventually([&] { return finished.size() == 1; }));
        EXPECT_EQ(finished.last().first(), false);
        EXPECT_TRUE(log.contains("Could not write ./test_scene_"));
        // Fails while the disk is full. The same call succeeds at the end of the test, once there
        // is room again.
        EXPECT_FALSE(driver.testSceneSetup({}));
    }

    // The element is never closed, so the parser refuses it. Unlike a missing recording, this
    // emits a finish after the call has returned false, and test.html is written with an empty
    // body.
    EXPECT_FALSE(driver.testReSerialize(writeFile("site.trt", "<trt>")));
    EXPECT_TRUE(log.contains("Error parsing template document"));
    ASSERT_TRUE(eventually([&] { return finished.size() == 2; }));
    EXPECT_EQ(canonical(parseXml(readFile("test.html")).lastChild()), "<body/>");

    // Needs no recording and replaces the test.html of the report before it, whose last element
    // was the empty body.
    EXPECT_TRUE(driver.testSceneSetup({}));
    EXPECT_EQ(parseXml(readFile("test.html")).lastChild().nodeName(), "titlepage");
}

} // namespace
