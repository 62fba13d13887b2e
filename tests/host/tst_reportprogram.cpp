/*
 * Runs trq-report as a separate process on small recordings and templates, and judges it by its
 * exit code, its lines on standard error and the files it leaves. runReportProgram() makes one run
 * and returns an Outcome; terminalOutputOf() takes its place where standard error has to be a
 * terminal. Pages are then compared as text, parsed, or validated by xmllint, and pictures are
 * compared by name, size or bytes. File names such as roof.tdr and test.html recur between tests,
 * so a test writes the inputs it needs before it runs the program.
 */
#include "tests/report/recordingtext.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSocketNotifier>

#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int ProgramTimeoutMs = 60'000;

struct Outcome
{
    // The program's own code: several tests tell a report with warnings, which ends with 0, from a
    // failure, which ends with 1.
    int exitCode;
    // The lines of standard error in the order written, so comparing the whole list also checks
    // their order and that nothing else was said.
    QStringList complaints;
};

/// Runs the program where there is no display, although the environment asks for one, in the \a locale, and in the
/// environment as \a adjust leaves it.
Outcome runReportProgram(const QStringList &arguments, const QString &locale = QString(),
                         const std::function<void(QProcessEnvironment &)> &adjust = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    // The xcb platform cannot start without a display, so a program that followed this setting
    // would abort instead of exiting normally.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // Qt reads the locale from the environment; it need not be installed.
    if (!locale.isEmpty())
        environment.insert("LC_ALL", locale);
    // The caller's change comes last and can therefore override what was set above. An empty
    // std::function has to be skipped, since calling it throws.
    if (adjust)
        adjust(environment);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TestEnvironment::programPath("trq-report"), arguments);
    EXPECT_TRUE(program.waitForFinished(ProgramTimeoutMs)) << program.errorString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // The newline that ends the last line would otherwise add an empty entry and break the
    // comparisons with exact lists.
    return {program.exitCode(), QString(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts)};
}

/// Runs the program with its standard error on a terminal of its own, and returns what it wrote there.
QByteArray terminalOutputOf(const QStringList &arguments)
{
    // This opens the controlling side of a pseudo-terminal; grantpt() and unlockpt() have to
    // succeed before the other side can be opened by name. O_NOCTTY keeps it from becoming the
    // test process's own controlling terminal.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal, 0);
    EXPECT_EQ(grantpt(terminal), 0);
    EXPECT_EQ(unlockpt(terminal), 0);
    // readAll() below reads until nothing is left. On a blocking descriptor its last read() would
    // wait for more output and hold up the test.
    fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);

    QByteArray written;
    const auto readAll = [&] {
        char buffer[4096];
        // Zero and errors both end the loop, among them the error for "nothing there yet" on this
        // non-blocking descriptor.
        for (ssize_t size; (size = read(terminal, buffer, sizeof buffer)) > 0;)
            written.append(buffer, int(size));
    };
    // The terminal holds little, and a program that writes to a full one waits.
    const QSocketNotifier notifier(terminal, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, readAll);

    QProcess program;
    // ptsname() returns a buffer that a later call may overwrite, so the name is copied into a
    // QString at once. The child gets the terminal's other side as its standard error, while this
    // process reads from its own side.
    program.setStandardErrorFile(QString::fromLocal8Bit(ptsname(terminal)));
    program.start(TestEnvironment::programPath("trq-report"), arguments);
    // The notifier needs a running event loop. QProcess::waitForFinished() would not serve it, and
    // a program facing a full terminal would then never end.
    EXPECT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }, ProgramTimeoutMs));
    EXPECT_EQ(program.exitCode(), 0);
    // Output written just before the end may not have reached the notifier yet, so the rest is
    // fetched before the descriptor is closed.
    readAll();
    close(terminal);
    return written;
}

TEST(ReportProgram, WritesAReportWithTheReferenceDataAndWarnsOfWhatIsMissing)
{
    // The sweeps run from 900 to 1000 MHz, which is the 100 MHz that the title has to show. The
    // first holds a tone of 20 at 950 MHz, strong enough that the marker has to be rated
    // "limit-unsafe"; the second holds no tone.
    writeFile("site/roof.tdr", recordingText({sweepWith({{950, 20}}), sweepWith({})}));
    writeFile("site/roof.trt", R"(<trt><spectrumpage width="500" height="400"><title>%MARVILOX_FREQUENCY_SPAN%</title>
        <trace type="limit" src="Unknown"/>
        <markerpage><marker reflimit="ICNIRP 2010 Population E-Field"/></markerpage></spectrumpage></trt>)");

    // Neither folder of the output path has been made by this test, so the program has to create
    // both levels.
    const Outcome outcome = runReportProgram({"site/roof.trt", "--output", "new/folder"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.complaints, QStringList("trq-report: could not find trace limit: Unknown"));
    EXPECT_THAT(readFile("new/folder/test.html").toStdString(),
                testing::AllOf(testing::HasSubstr("<title>100 MHz</title>"), testing::HasSubstr("limit-unsafe")));
    // The picture takes its size in pixels from the width and height that the template gives the
    // page.
    EXPECT_EQ(QImage("new/folder/test_scene_1.png").size(), QSize(500, 400));
}

// A limit or a calibration table that could not be read as written changes what the report shows.
TEST(ReportProgram, SaysInTheReportWhatOfTheReferenceDataItCouldNotRead)
{
    const QString limits = QDir::home().filePath("TRQ/data/limits.xml");
    // The guard removes the file on every return from the test, so these broken limits do not stay
    // behind for a later run.
    const auto cleanUp = qScopeGuard([&] { QFile::remove(limits); });
    // The placeholder becomes U+2212, the typographic minus sign, which looks like a hyphen but
    // does not parse as part of a number. The limit "Site" loses its one level by it, while "Unit"
    // is dropped whole because its unit is text where a number is expected.
    writeFile(limits, QString(R"(<data><limit name="Site" begin="900000000" end="1000000000" measureunit="0">
        <level frequency="1000000000">%1 30</level></limit>
        <limit name="Unit" measureunit="V/m"><level frequency="1 GHz">3</level></limit></data>)")
                          .arg(QChar(0x2212))
                          .toUtf8());
    writeFile("roof.tdr", recordingText({sweepWith({{950, -20}})}));
    writeFile("roof.trt", "<trt><titlepage><title>Roof</title></titlepage></trt>");

    const Outcome outcome = runReportProgram({"roof.trt"});
    EXPECT_EQ(outcome.exitCode, 0);
    const QString said = QString("The limit 'Site' in the limits file '%1' leaves out its value '%2 30', which is no "
                                 "number: its curve runs on from the points beside it.")
                             .arg(limits, QChar(0x2212));
    const QString unit =
        QString("The limit 'Unit' in the limits file '%1' is left out: its unit 'V/m' is no number of a unit.")
            .arg(limits);
    // Without the value left out, the limit rates nothing in its range.
    const QString none = QString("The limit 'Site' in the limits file '%1' has no value at 900").arg(limits)
                       + QChar(0x2013)
                       + "1000 MHz, where no section or level point gives one: nothing there is rated against it.";
    // Both lines on "Site" come before the one on "Unit", the order of the limits in the file. The
    // exit code stays 0: damaged reference data is told but does not fail the run.
    EXPECT_EQ(outcome.complaints, QStringList({"trq-report: " + said, "trq-report: " + none, "trq-report: " + unit}));
    // A paragraph each, as the report's own notices.
    EXPECT_THAT(readFile("test.html").toStdString(),
                testing::AllOf(testing::HasSubstr("<div class=\"block report-notices\">"),
                               testing::HasSubstr(("<p>" + said + "</p>").toStdString()),
                               testing::HasSubstr(("<p>" + none + "</p>").toStdString()),
                               testing::HasSubstr(("<p>" + unit + "</p>").toStdString())));
}

TEST(ReportProgram, MakesAWellFormedReportOfTheExample)
{
    const Outcome outcome = runReportProgram({TestEnvironment::sourcePath("examples/survey.trt")});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.complaints, QStringList());
    // Limit and scene pictures share one count, so 2 belongs to a limit and is missing among the
    // scenes. entryList() sorts by name, which puts the limit first.
    EXPECT_EQ(QDir().entryList({"*.png"}), QStringList({"test_limit_2.png", "test_scene_1.png", "test_scene_3.png",
                                                        "test_scene_4.png", "test_scene_5.png", "test_scene_6.png"}));

    // Elements with several attributes are on every page, and the next run writes them in the same order.
    EXPECT_EQ(runReportProgram({TestEnvironment::sourcePath("examples/survey.trt"), "--output", "again"}).exitCode, 0);
    // Comparing the bytes of two separate processes catches an order that differs from run to run,
    // as the order of a QHash can with its random seed.
    EXPECT_EQ(readFile("again/test.html"), readFile("test.html"));

    // Another parser than the one that wrote the report validates it, counts its pages and finds rated values.
    QProcess xmllint;
    // With --valid the page is checked against its document type, and --nonet forbids fetching
    // that from the network. The XPath joins a number and a comparison into one string: eight
    // pages and more than two safe values give "8 true".
    xmllint.start("xmllint", {"--valid", "--nonet", "--xpath",
                              "concat(count(/*/*/*[@class='assembly page']), ' ', count(//*[@class='limit-safe']) > 2)",
                              "test.html"});
    ASSERT_TRUE(xmllint.waitForFinished(ProgramTimeoutMs)) << xmllint.errorString();
    EXPECT_EQ(xmllint.readAllStandardError(), "");
    EXPECT_EQ(xmllint.readAllStandardOutput().trimmed(), "8 true");
}

TEST(ReportProgram, GivesItsTimesInTheZoneThatTZNamesOrElseInTheComputersOwn)
{
    // The example names no zone, so its times are those of the zone that the program runs in. Without TZ that is the
    // computer's own, whatever it is here.
    const QByteArray testZone = qgetenv("TZ");
    qunsetenv("TZ");
    // The C library keeps the zone it read earlier. Without tzset() after each change of TZ, the
    // offset below could still be that of the test's zone.
    tzset();
    const QDateTime recorded(QDate(2026, 12, 26), QTime(15, 4, 39));
    // The offset has to be asked for here, while TZ is unset, because the time is a local one. It
    // is taken for the moment of the recording and not for today, as daylight saving may make the
    // two differ.
    const int ownOffset = recorded.offsetFromUtc();
    qputenv("TZ", testZone);
    tzset();
    // Offset 0 is written as plain "UTC"; another gets its hours and minutes, so 3600 seconds
    // become "UTC+01:00".
    const QString ownZone =
        ownOffset == 0
            ? QString("UTC")
            : QDateTime(recorded.date(), recorded.time(), Qt::OffsetFromUTC, ownOffset).timeZoneAbbreviation();

    const struct
    {
        // No value means that the variable is removed, which is not the same as a variable that is
        // set but empty.
        std::optional<QString> tz;
        QString zone;
    } cases[] = {
        {QString("America/New_York"), "UTC-05:00"},
        {QString("Asia/Kolkata"), "UTC+05:30"},
        {std::nullopt, ownZone},
    };
    for (const auto &row : cases) {
        const std::string name = row.tz ? '"' + row.tz->toStdString() + '"' : "unset";
        const auto setZone = [&row](QProcessEnvironment &environment) {
            // The environment handed in is a copy of the test's own, TZ included, so the case
            // without a zone needs this removal.
            environment.remove("TZ");
            if (row.tz)
                environment.insert("TZ", *row.tz);
        };
        // The cases write test.html into the same folder, so from the second on the program would
        // refuse without --force.
        ASSERT_EQ(
            runReportProgram({TestEnvironment::sourcePath("examples/survey.trt"), "--force"}, {}, setZone).exitCode, 0)
            << name;
        // The clock reads 15:04:39 in each case and just the zone behind it changes: the recorded
        // time is labelled with the zone, not converted into it.
        EXPECT_THAT(readFile("test.html").toStdString(),
                    testing::HasSubstr(
                        ("24 sweeps from Saturday, 26 December 2026 15:04:39 " + row.zone + " to").toStdString()))
            << name;
    }
}

TEST(ReportProgram, WritesEveryNumberOfTheExampleWithTheDecimalSeparatorOfTheLocale)
{
    ASSERT_EQ(runReportProgram({TestEnvironment::sourcePath("examples/survey.trt")}, "de_DE.UTF-8").exitCode, 0);
    QDomDocument report;
    ASSERT_TRUE(report.setContent(readFile("test.html")));

    // Dates have their points, and times their seconds and their zone, which the example does not name.
    static const QRegularExpression shortDateTime(R"(^\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d UTC$)");
    static const QRegularExpression decimalPoint(R"(\d\.\d)");
    static const QRegularExpression decimalComma(R"(\d,\d)");
    QStringList dates;
    int commas = 0;
    const QDomNodeList cells = report.elementsByTagName("td");
    for (int i = 0; i < cells.size(); ++i) {
        const QString text = cells.at(i).toElement().text().trimmed();
        if (shortDateTime.match(text).hasMatch()) {
            dates.append(text);
            continue;
        }
        // A point that groups thousands, as in "1.000", fails here as well as a decimal point
        // does.
        EXPECT_FALSE(decimalPoint.match(text).hasMatch()) << text.toStdString();
        commas += int(decimalComma.match(text).hasMatch());
    }
    EXPECT_EQ(dates.size(), 4);
    // The lower bound keeps the test from passing on a page without numbers, where no cell could
    // show a wrong separator.
    EXPECT_GE(commas, 20);
    EXPECT_THAT(readFile("test.html").toStdString(),
                testing::HasSubstr("24 sweeps from Samstag, 26. Dezember 2026 15:04:39 UTC to"));

    QProcess xmllint;
    xmllint.start("xmllint", {"--valid", "--nonet", "--noout", "test.html"});
    ASSERT_TRUE(xmllint.waitForFinished(ProgramTimeoutMs)) << xmllint.errorString();
    EXPECT_EQ(xmllint.readAllStandardError(), "");
}

TEST(ReportProgram, ReportsOnWhatItCouldReadOfARecordingAndSaysWhatItLeftOut)
{
    // The tone grows from sweep to sweep, so the strongest level in a report tells which sweeps
    // were used: -40 means the first alone, -30 the first two, and -20 that the third was played.
    const QByteArray whole = recordingText({sweepWith({{950, -40}}), sweepWith({{950, -30}}), sweepWith({{950, -20}})});
    // Turns a byte offset into the line number that the program reports: the newlines before the
    // offset, plus one, so an offset in the first line gives 1.
    const auto lineAt = [](const QByteArray &text, int offset) { return text.left(offset).count('\n') + 1; };
    QByteArray changed = whole;
    const int changedAt = whole.indexOf("-30") + 1;
    // The byte 0xFF never occurs in UTF-8. It replaces the digit after the minus sign of the
    // second sweep's tone; the length stays the same, so the offset found in the whole text holds
    // in the changed one.
    changed[changedAt] = '\xff';
    // Cutting before the last sweep leaves two complete ones and no closing tag, as when a
    // recorder is killed between sweeps.
    const QByteArray killed = whole.left(whole.lastIndexOf("<Sweep>"));
    const QByteArray unswept = whole.left(whole.indexOf("<Sweep>"));
    // The closing tag makes this well-formed XML, so the complaint has to be that there is no
    // sweep, and not that the file was never closed as for "unswept".
    const QByteArray empty = unswept + "</TrqDataRecording>";
    // The first sweep lacks a level of its count, and the second's carrier is no number.
    QByteArray damaged = QByteArray(whole).replace("-30; ", "-3O; ");
    // Five characters are one level with its separator, so 10 levels remain for a count of 11 and
    // the first sweep is left out whole. The second sweep keeps its place and loses just the level
    // with the letter O in it, hence "2 of 3" used.
    damaged.remove(damaged.indexOf("-90; ", damaged.indexOf("<Values")), 5);
    // Twice as many points after the first two sweeps, as an older recorder went on after a change of the settings.
    SweepLevels finer(21, -90.0);
    finer[10] = -25; // 950 MHz.
    const QByteArray refined = recordingText({sweepWith({{950, -20}}), sweepWith({{950, -30}}), finer});
    // The second sweep's start is no date and time.
    QByteArray timeless = whole;
    // Searching from one past the first tag finds the second. The tag takes 11 of the 24
    // characters skipped, so the fourteenth character of the date and time becomes a letter O.
    timeless.replace(timeless.indexOf("<StartDate>", timeless.indexOf("<StartDate>") + 1) + 24, 1, "O");
    // The third starts an hour before the second, as after the clock was set back.
    const QByteArray back = QByteArray(whole).replace("12:00:02.000</StartDate>", "11:00:02.000</StartDate>");
    // The third starts when the second did, as where the recorder's clock stood still.
    const QByteArray still = QByteArray(whole).replace("12:00:02.000</StartDate>", "12:00:01.000</StartDate>");
    // A frequency garbled by a digit too many puts every sweep outside the range: the line says where they lie.
    const QByteArray garbled = QByteArray(whole).replace("950000000; ", "9500000000; ");
    // Every sweep is lost to damage: a list of gains with an item that is no number pairs no level.
    const QByteArray lost = QByteArray(whole).replace("<Values count='11' unit='0'>",
                                                      "<AntennaGain count='11'>0; 0; 0; 0; 0; nan; 0; 0; 0; 0; 0; "
                                                      "</AntennaGain><Values count='11' unit='0'>");
    // Each sweep holds 950 MHz twice, as a file that joins two ranges holds their edge: the tone, then the noise.
    const QByteArray doubled = QByteArray(whole).replace("950000000; 960000000; ", "950000000; 950000000; ");
    // Every level is no number: the report is written, and says that it rated nothing.
    const QByteArray levelless =
        recordingText({SweepLevels(11, qQNaN()), SweepLevels(11, qQNaN()), SweepLevels(11, qQNaN())});
    // The profile it names has a slip, so that its channel plan is not found.
    const QByteArray unprofiled =
        QByteArray(whole).replace("<ProcessorSettings>", "<ProcessorSettings><SweepProfile>gsm90O</SweepProfile>");

    const struct
    {
        // Serves as the name of the recording, the template and the output folder, and appears in
        // the messages, so it has to differ from case to case.
        const char *name;
        QByteArray xml;
        int exitCode;
        const char *strongest; ///< The level of the strongest signal in the report, in dBm; null for no report.
        // Sweeps behind the point where reading stopped are not counted, so "changed" gives "1 of
        // 1". Sweeps that were read and then left out are counted, so "moved" gives "2 of 3".
        const char *used;      ///< Of the sweeps in the file.
        // Written without the "trq-report: " prefix, because the same text has to appear on
        // standard error with it and in the page without it.
        QStringList complaints;
    } cases[] = {
        {"whole", whole, 0, "-20.000", "3 of 3", {}},
        {"changed",
         changed,
         0,
         "-40.000",
         "1 of 1",
         {QString("The recording changed.tdr is damaged at line %1 (Encountered incorrectly encoded content.) and "
                  "was read only up to there. Sweeps read: 1. A byte on that line is not UTF-8, as a file saved as "
                  "Latin-1 holds one for each accented letter: saved as UTF-8, such a file is read whole.")
              .arg(lineAt(changed, changedAt))}},
        {"killed",
         killed,
         0,
         "-30.000",
         "2 of 2",
         {QString("The recording killed.tdr was never closed; it ends at line %1. Sweeps read: 2.")
              .arg(lineAt(killed, killed.size()))}},
        {"unswept",
         unswept,
         1,
         nullptr,
         nullptr,
         {QString("The recording unswept.tdr was never closed; it ends at line %1. Sweeps read: 0.")
              .arg(lineAt(unswept, unswept.size()))}},
        {"empty", empty, 1, nullptr, nullptr, {"The recording empty.tdr holds no sweep."}},
        {"moved",
         withCentreMoved(whole, 2),
         0,
         "-30.000",
         "2 of 3",
         {"1 of 3 sweeps lies outside 900–1000 MHz and was left out: its points lie at 887.5–987.5 MHz."}},
        {"elsewhere",
         withCentreMoved(whole, 0),
         1,
         nullptr,
         nullptr,
         {"3 of 3 sweeps lie outside 900–1000 MHz and were left out: their points lie at 887.5–987.5 MHz."}},
        {"lost",
         lost,
         1,
         nullptr,
         nullptr,
         {"The recording lost.tdr is damaged: 3 sweeps whose antenna gains could not be read were left out."}},
        {"garbled",
         garbled,
         1,
         nullptr,
         nullptr,
         {"3 of 3 sweeps lie outside 900–1000 MHz and were left out: their points lie at 0.9–9.5 GHz."}},
        {"damaged",
         damaged,
         0,
         "-20.000",
         "2 of 3",
         {"Points without a level (each reads as no number) lie in 1 of the 2 sweeps played, at 950 MHz: nothing was "
          "measured there, so no figure can show a signal there.",
          "The recording damaged.tdr is damaged: 1 sweep whose levels do not fit its frequencies was left out; 1 level "
          "that is no number was read as no level."}},
        {"timeless",
         timeless,
         0,
         "-20.000",
         "3 of 3",
         {"1 of the 3 sweeps played has a start or a stop that is no date and time: it is played at the stop of the "
          "sweep before."}},
        {"back",
         back,
         0,
         "-20.000",
         "3 of 3",
         {"The times of the sweeps run back at 1 of the 3 sweeps played, as after a clock was set back: the exposure "
          "over time begins its time frame anew there."}},
        {"still",
         still,
         0,
         "-20.000",
         "3 of 3",
         {"1 of the 3 sweeps played begins at the same time as the sweep played before it, as where the recorder's "
          "clock stood still: what goes by time shows the two at one time, and the waterfall gives them one line."}},
        {"doubled",
         doubled,
         0,
         "-20.000",
         "3 of 3",
         {"3 of the 3 sweeps played hold more than one level at one frequency, at 950 MHz, as a file that joins two "
          "ranges holds them at their edge: the highest of them is played there."}},
        {"levelless",
         levelless,
         1,
         "",
         "3 of 3",
         {"None of the 3 sweeps played holds a level (each reads as no number), so nothing could be marked or "
          "rated."}},
        {"unprofiled",
         unprofiled,
         0,
         "-20.000",
         "3 of 3",
         {"The recording was made with the profile \"gsm90O\", which is not installed here; the nearest is \"gsm900\". "
          "No channel plan is shown for its sweeps."}},
        {"refined",
         refined,
         0,
         "-25.000",
         "3 of 3",
         {"The points of the sweeps change at 1 of the 3 sweeps played, as older recorders went on in the same file "
          "after a change of the settings: the traces, the channel power, the histogram, the waterfall and the day "
          "log begin again at each change and show only the last 1. The exposure rates every sweep."}},
    };
    for (const auto &c : cases) {
        const QString name = c.name;
        writeFile(name + ".tdr", c.xml);
        // The title puts both counts into the page: sweeps used, then sweeps in the file.
        writeFile(name + ".trt", R"(<trt><spectrumpage width="400" height="300">
            <title>%RECORDING_RECORD_COUNT% of %RECORDING_RECORD_COUNT_IN_FILE%</title><trace type="max"/>
            <markerpage><marker>Strongest</marker></markerpage></spectrumpage></trt>)");
        const Outcome outcome = runReportProgram({name + ".trt", "--output", name});
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
        QStringList lines;
        for (const QString &complaint : c.complaints)
            lines << "trq-report: " + complaint;
        EXPECT_EQ(outcome.complaints, lines) << c.name;
        // Where no report is expected the page must not exist at all, and the checks of its
        // content are skipped.
        if (!c.strongest) {
            EXPECT_FALSE(QFile::exists(name + "/test.html"));
            continue;
        }
        // The report itself says what it did not use, below its first title.
        const std::string report = readFile(name + "/test.html").toStdString();
        EXPECT_THAT(report, testing::HasSubstr(c.strongest)) << c.name;
        // The angle brackets tie the match to the whole text of an element, so "13 of 3" would not
        // pass for "3 of 3".
        EXPECT_THAT(report, testing::HasSubstr(QString(">%1<").arg(c.used).toStdString())) << c.name;
        if (!c.complaints.isEmpty()) {
            const size_t block = report.find("<div class=\"block report-notices\">");
            // This has to stop the test, since substr() throws when it is given npos as its start.
            ASSERT_NE(block, std::string::npos) << c.name;
            const std::string notices = report.substr(block);
            for (const QString &complaint : c.complaints) {
                // The search ends at the first closing tag after the block's start, so a paragraph
                // further down the page does not count as a notice.
                EXPECT_THAT(notices.substr(0, notices.find("</div>")),
                            testing::HasSubstr(
                                ("<p>" + complaint.toHtmlEscaped().replace("&quot;", "\"") + "</p>").toStdString()))
                    << c.name;
            }
        }
    }
}

TEST(ReportProgram, SaysInTheReportWhatItCouldNotFindAndFailsOnALimitThatIsNotKnown)
{
    // Four names cannot be resolved: the cable table in the recording, and in the template the
    // limit of the limit page, the limit of the marker and the channel plan. Each has to be
    // reported on its own.
    writeFile("roof.tdr", recordingText({sweepWith({{950, -20}})})
                              .replace("<ProcessorSettings>",
                                       "<ProcessorSettings><CalibrationData type='cable'>5 m</CalibrationData>"));
    writeFile("roof.trt", R"(<trt><titlepage><title>Roof</title><content><p>Notes: %RECORDING_NOTES%</p></content>
        </titlepage><limitpage><limit src="ICNIRP 2010 Population E-Feld"/></limitpage>
        <spectrumpage width="400" height="300"><options channelprofile="GSM 9000"/>
        <markerpage><marker reflimit="ICNIRP 2010 Populaton E-Field">Strongest</marker></markerpage></spectrumpage></trt>)");

    const Outcome outcome = runReportProgram({"roof.trt"});
    // An unknown limit on a limit page or a marker makes the run fail although the report is
    // written. In the first test an unknown limit named by a trace ended with 0.
    EXPECT_EQ(outcome.exitCode, 1);
    const QString cable = "The cable table \"5 m\" that the recording names is not installed here: its levels are "
                          "shown without that correction.";
    // The entries are read by index below, so any other count has to stop the test here.
    ASSERT_EQ(outcome.complaints.size(), 4);
    EXPECT_EQ(outcome.complaints.first(), "trq-report: " + cable);
    // Just the beginning is compared, because the list of known limits that follows grows with the
    // reference data.
    EXPECT_THAT(outcome.complaints.at(1).toStdString(),
                testing::StartsWith("trq-report: The limit \"ICNIRP 2010 Population E-Feld\" that the template names "
                                    "is not known, so no exposure is rated against it. The limits known here: "
                                    "ICNIRP 2010 Population E-Field;"));
    EXPECT_THAT(outcome.complaints.at(2).toStdString(),
                testing::StartsWith("trq-report: The limit \"ICNIRP 2010 Populaton E-Field\" that a marker names is "
                                    "not known, so its value is not rated against it. The limits known here: "));
    EXPECT_EQ(outcome.complaints.at(3), "trq-report: could not find channel: GSM 9000");

    // Where the template placed the notes, and nowhere else; the page of the limit says that it rated nothing.
    const std::string report = readFile("test.html").toStdString();
    EXPECT_THAT(report,
                testing::HasSubstr(("<p>Notes: <span class=\"report-notice\">" + cable + "</span></p>").toStdString()));
    EXPECT_THAT(report, testing::Not(testing::HasSubstr("report-notices")));
    EXPECT_THAT(report, testing::HasSubstr("This limit is not known here: no exposure was rated against it. The "
                                           "nearest that is known is \"ICNIRP 2010 Population E-Field\".</p>"));
    EXPECT_THAT(report, testing::HasSubstr("<td class=\"limit-unknown\">not known here</td>"));
    EXPECT_THAT(report, testing::HasSubstr("<p class=\"page-notice\">The channel plan \"GSM 9000\" is not known "
                                           "here: no channels are marked. The nearest that is known is \"GSM "
                                           "900\".</p>"));
    QProcess xmllint;
    xmllint.start("xmllint", {"--valid", "--nonet", "--noout", "test.html"});
    ASSERT_TRUE(xmllint.waitForFinished(ProgramTimeoutMs)) << xmllint.errorString();
    EXPECT_EQ(xmllint.readAllStandardError(), "");
}

TEST(ReportProgram, ReportsOnTheRecordingNamedOrElseOnTheOneBesideTheTemplate)
{
    writeFile("site.trt", R"(<trt><spectrumpage width="400" height="300"><trace type="max"/>
        <markerpage><marker>Strongest</marker></markerpage></spectrumpage></trt>)");
    const struct
    {
        const char *recording;
        double level;
    } recordings[] = {{"site.tdr", -20}, {"monday.tdr", -30}, {"elsewhere/tuesday.tdr", -40}};
    // Each recording gets its own level, so the number in a report tells which of the three was
    // read.
    for (const auto &r : recordings)
        writeFile(r.recording, recordingText({sweepWith({{950, r.level}})}));

    // The first case names no recording and has to find site.tdr by the template's name. The last
    // puts the option before the template and takes the recording from another folder.
    const std::pair<QStringList, const char *> cases[] = {
        {{"site.trt", "--output", "beside"}, "-20.000"},
        {{"site.trt", "monday.tdr", "--output", "monday"}, "-30.000"},
        {{"--output", "tuesday", "site.trt", "elsewhere/tuesday.tdr"}, "-40.000"},
    };
    for (const auto &[arguments, strongest] : cases) {
        const Outcome outcome = runReportProgram(arguments);
        EXPECT_EQ(outcome.exitCode, 0) << strongest;
        EXPECT_EQ(outcome.complaints, QStringList()) << strongest;
        // The folder is the argument after "--output", wherever the option stands.
        const QString folder = arguments.at(arguments.indexOf("--output") + 1);
        EXPECT_THAT(readFile(folder + "/test.html").toStdString(), testing::HasSubstr(strongest));
    }
}

TEST(ReportProgram, ShowsTheReplaysPositionOnATerminalAndNowhereElse)
{
    // The position is told at each hundredth of the sweeps, so a few times on the way.
    constexpr int Sweeps = 1000;
    // At 1000 sweeps a hundredth is 10, so the position is due every ten sweeps.
    writeFile("long.tdr", recordingText(QVector<SweepLevels>(Sweeps, sweepWith({})).toList()));
    writeFile("long.trt", "<trt><titlepage/></trt>");

    const QByteArray shown = terminalOutputOf({"long.trt"});
    // A carriage return on both sides means that the line is written over in place, without a
    // newline between two positions.
    EXPECT_THAT(shown.toStdString(),
                testing::ContainsRegex("\rtrq-report: making the report, sweep [0-9]+ of 1000 \\([0-9]+ %\\)\r"));
    // The last line is written over, and the terminal is left as it was.
    EXPECT_EQ(shown.mid(shown.lastIndexOf('\r', shown.size() - 2)).trimmed(), "");

    // Standard error is a pipe here, so nothing about the position may appear in it.
    const Outcome piped = runReportProgram({"long.trt", "--output", "piped"});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.complaints, QStringList());
}

TEST(ReportProgram, WritesItsOwnPicturesWhateverTheTemplateLinks)
{
    // The fragment has no opening tag, so that each template can put its own start before it, with
    // or without a header. The title page takes no number in the pictures' names: the spectrum
    // page gives scene_1 and the limit page limit_2.
    const QByteArray pages = R"(<titlepage/><spectrumpage width="300" height="200"><trace type="max"/></spectrumpage>
        <limitpage><limit src="ICNIRP 2010 Population E-Field"/></limitpage></trt>)";
    // The first two names belong to pictures that this report makes; scene_9 has the same form,
    // but no page here makes it.
    const QByteArray linkingHeader =
        "<trt><header><field><img src='scene_1.png' alt='1'/><img src='limit_2.png' alt='2'/><img src='scene_9.png' "
        "alt='9'/><a href='scene_9.png'>9</a></field></header>";
    // The tones lie at 920 and 980 MHz with different levels, so the pictures of the two
    // recordings have to differ.
    writeFile("first.tdr", recordingText({sweepWith({{920, -20}})}));
    writeFile("first.trt", "<trt>" + pages);
    writeFile("second.tdr", recordingText({sweepWith({{980, 0}})}));
    writeFile("second.trt", linkingHeader + pages);
    // The same recording with the same pages but no header gives the pictures to compare with,
    // made in a folder where no other report was.
    writeFile("alone/second.tdr", recordingText({sweepWith({{980, 0}})}));
    writeFile("alone/second.trt", "<trt>" + pages);
    const QStringList pictures = {"test_limit_2.png", "test_scene_1.png"};

    ASSERT_EQ(runReportProgram({"first.trt", "--output", "site"}).exitCode, 0);
    ASSERT_EQ(QDir("site").entryList({"*.png"}), pictures);
    QMap<QString, QByteArray> first;
    for (const QString &picture : pictures)
        first.insert(picture, readFile("site/" + picture));
    // A real file of that name, with an old picture in it, lies in the output folder. The
    // reference has to be dropped all the same, as its existence does not make it a picture of
    // this report.
    writeFile("site/scene_9.png", first.value("test_scene_1.png"));
    ASSERT_EQ(runReportProgram({"alone/second.trt", "--output", "alone"}).exitCode, 0);

    // The second report replaces the first in the same folder, and its header shows the pictures of its own pages.
    const Outcome outcome = runReportProgram({"second.trt", "--output", "site", "--force"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.complaints, QStringList("trq-report: The template refers to scene_9.png, a name that the report "
                                              "gives its own pictures, but this report has no picture of that name. "
                                              "The reference is left out."));
    for (const QString &picture : pictures) {
        const QByteArray written = readFile("site/" + picture);
        // Comparing inside EXPECT_TRUE keeps the message of a failure to the picture's name
        // instead of its bytes.
        EXPECT_TRUE(written == readFile("alone/" + picture)) << picture.toStdString();
        EXPECT_TRUE(written != first.value(picture)) << picture.toStdString();
    }
    const QByteArray report = readFile("site/test.html");
    // The header stands on all three pages and refers to the picture once on each; the spectrum
    // page shows it once more, which makes 3 + 1 = 4.
    EXPECT_EQ(report.count("src=\"test_scene_1.png\""), 4) << report.constData();
    EXPECT_FALSE(report.contains("scene_9.png"));
    // What is left of the refused links is still valid markup: no picture without its source.
    EXPECT_EQ(report.count("alt=\"9\""), 0);
    // The refused link loses its target but keeps its text, once in the header of each of the
    // three pages.
    EXPECT_EQ(report.count("<a>9</a>"), 3);
    QProcess xmllint;
    xmllint.start("xmllint", {"--valid", "--nonet", "--noout", "site/test.html"});
    ASSERT_TRUE(xmllint.waitForFinished(ProgramTimeoutMs)) << xmllint.errorString();
    EXPECT_EQ(xmllint.readAllStandardError(), "");
}

// A picture of the report replaced, which the new one does not draw again, would pass for one of the new measurement.
TEST(ReportProgram, ReplacesTheEarlierReportWithItsPicturesAndLeavesOtherFilesAsTheyAre)
{
    writeFile("roof.tdr", recordingText({sweepWith({{950, -20}})}));
    writeFile("roof.trt", R"(<trt><spectrumpage width="300" height="200"/><waterfallpage width="300" height="200"/>
        <limitpage><limit src="ICNIRP 2010 Population E-Field"/></limitpage></trt>)");
    // This run makes one picture for each of its three pages; the later template keeps the
    // spectrum page alone.
    ASSERT_EQ(runReportProgram({"roof.trt", "--output", "site"}).exitCode, 0);
    ASSERT_EQ(QDir("site").entryList({"*.png"}),
              QStringList({"test_limit_3.png", "test_scene_1.png", "test_scene_2.png"}));
    // Files that are not the report's own: the template's author's, another report's, and one the page never named.
    for (const char *file : {"site/logo.png", "site/test_logo.png", "site/other_scene_2.png", "site/test_scene_7.png"})
        writeFile(file, "kept");

    writeFile("roof.trt", R"(<trt><spectrumpage width="300" height="200"/></trt>)");
    ASSERT_EQ(runReportProgram({"roof.trt", "--output", "site", "--force"}).exitCode, 0);
    // The pictures of the dropped waterfall and limit pages are gone. test_scene_7.png stays
    // although its name has the report's pattern, so the pattern alone must not decide what is
    // removed.
    EXPECT_EQ(QDir("site").entryList({"*.png"}),
              QStringList({"logo.png", "other_scene_2.png", "test_logo.png", "test_scene_1.png", "test_scene_7.png"}));
    EXPECT_TRUE(readFile("site/test.html").contains("test_scene_1.png"));
}

// A second report into one folder would replace the first, page and pictures, without a word.
TEST(ReportProgram, KeepsAReportThatIsThereUnlessToldToReplaceItAndLeavesNoHalfReport)
{
    writeFile("roof.tdr", recordingText({sweepWith({{950, -20}})}));
    writeFile("roof.trt", R"(<trt><spectrumpage width="400" height="300"><title>First</title></spectrumpage></trt>)");
    ASSERT_EQ(runReportProgram({"roof.trt", "--output", "site"}).exitCode, 0);
    const QByteArray first = readFile("site/test.html");
    const QByteArray picture = readFile("site/test_scene_1.png");

    // Title and size both differ from the first template's, so a page or a picture written in
    // spite of the refusal would show in the comparisons below.
    writeFile("roof.trt", R"(<trt><spectrumpage width="300" height="200"><title>Second</title></spectrumpage></trt>)");
    const Outcome refused = runReportProgram({"roof.trt", "--output", "site"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.complaints,
              QStringList("trq-report: There is a report in site already: site/test.html. Give another --output, or "
                          "--force to replace it."));
    EXPECT_EQ(readFile("site/test.html"), first);
    EXPECT_EQ(readFile("site/test_scene_1.png"), picture);

    EXPECT_EQ(runReportProgram({"roof.trt", "--output", "site", "--force"}).exitCode, 0);
    EXPECT_TRUE(readFile("site/test.html").contains("Second"));

    // Beyond a file-size limit the report fails as on a full disk, with a word, and leaves neither page nor picture.
    QProcess limited;
    // The argument after the script becomes $0, here the program's path, which needs no quoting of
    // its own that way. exec replaces the shell, so the exit status is the program's. bash counts
    // the limit in units of 1024 bytes, so no file may grow beyond 8 KiB.
    limited.start(
        "bash", {"-c", "ulimit -f 8; exec \"$0\" roof.trt --output small", TestEnvironment::programPath("trq-report")});
    ASSERT_TRUE(limited.waitForFinished(60'000));
    // A write beyond the limit raises SIGXFSZ, which ends a process by default. A normal exit
    // therefore requires that the program survives the signal and sees the write fail.
    EXPECT_EQ(limited.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(limited.exitCode(), 1);
    EXPECT_THAT(QString(limited.readAllStandardError()).toStdString(),
                testing::StartsWith("trq-report: Could not write small/test_scene_1.png: "));
    EXPECT_EQ(QDir("small").entryList(QDir::Files), QStringList());
}

TEST(ReportProgram, SaysInOneLineWhyThereIsNoReport)
{
    // The names give one working pair, "good", and one kind of failure each: "malformed" has a
    // broken template, "lonely" no recording, and "garbled" a recording that is no XML.
    for (const QString name : {"good", "malformed"})
        writeFile(name + ".tdr", recordingText({sweepWith({})}));
    for (const QString name : {"good", "lonely", "garbled"})
        writeFile(name + ".trt", "<trt><titlepage/></trt>");
    writeFile("malformed.trt", "<trt>");
    writeFile("garbled.tdr", "no recording");
    // A template without pages would give a report with an empty body; so would a recording named first.
    writeFile("pageless.trt", "<trt><notes/><header/></trt>");
    writeFile("pageless.tdr", recordingText({sweepWith({})}));
    // A recording under a template's ending: the program has to recognise it by its content, since
    // the name says otherwise.
    writeFile("renamed.trt", recordingText({sweepWith({})}));
    // A folder with the report's own name makes opening the page for writing fail whatever rights
    // the user has.
    ASSERT_TRUE(QDir().mkpath("taken/test.html"));

    const std::pair<QStringList, const char *> cases[] = {
        {{}, "Expected one template"},
        {{"good.trt", "good.tdr", "good.tdr"}, "Expected one template, and perhaps a recording"},
        {{"good.trt", "missing.tdr"}, "Could not read recording missing.tdr"},
        {{"missing.trt"}, "Could not read template missing.trt"},
        {{"malformed.trt"}, "Error parsing template document on line 1"},
        {{"lonely.trt"}, "Could not read recording lonely.tdr"},
        {{"garbled.trt"}, "Could not read recording garbled.tdr"},
        {{"pageless.trt"}, "The template pageless.trt holds no page known here, so its report would be empty."},
        {{"good.tdr"}, "good.tdr is a recording; the template comes first: trq-report TEMPLATE.trt [RECORDING.tdr]"},
        {{"good.tdr", "good.tdr"}, "good.tdr is a recording; the template comes first"},
        {{"renamed.trt", "good.tdr"}, "renamed.trt is a recording"},
        // A name with a slip, as a letter in another case, would leave its reader to look for the file meant.
        {{"good.trt", "Good.tdr"},
         "Could not read recording Good.tdr: No such file or directory; the nearest is good.tdr"},
        {{"godo.trt"}, "Could not read template godo.trt: No such file or directory; the nearest is good.trt"},
        {{"good.trt", "--output", "good.tdr/folder/report"},
         "Could not write to the folder good.tdr/folder/report: good.tdr is a file"},
        {{"good.trt", "--output", "good.tdr"}, "Could not write to the folder good.tdr: it is a file"},
        {{"good.trt", "--output", "taken"}, "Could not write taken/test.html"},
        {{"good.trt", "--ouptut", "elsewhere"}, "Unknown option 'ouptut'. See --help."},
        {{"good.trt", "--output"}, "Missing value after '--output'. See --help."},
    };
    for (const auto &[arguments, complaint] : cases) {
        const Outcome outcome = runReportProgram(arguments);
        EXPECT_EQ(outcome.exitCode, 1) << complaint;
        EXPECT_EQ(outcome.complaints.size(), 1) << outcome.complaints.join('\n').toStdString();
        // value() gives an empty string when there is no line at all, so the checks fail with a
        // message where at() would stop the whole program.
        EXPECT_THAT(outcome.complaints.value(0).toStdString(), testing::HasSubstr(complaint));
        EXPECT_THAT(outcome.complaints.value(0).toStdString(), testing::StartsWith("trq-report: "));
    }
    // The cases without --output would have written into the working directory, so no page may
    // have been left there by a run that failed.
    EXPECT_FALSE(QFile::exists("test.html"));
}

} // namespace
