/*
 * Tests the GPS widgets, the GPS test window, the logger's file dialog and the position panel,
 * mostly against a simulated logger on a fake USB bus. Records reach the widgets directly, from a
 * played log file or as sentences from the simulated logger, and the tests compare what the fields
 * then show. Positions enter as degrees and minutes in one number, so 4807.038 means 48 degrees
 * and 7.038 minutes, or 48.1173 degrees. A dash stands for a missing reading, which the tests keep
 * apart from a real zero. Work that goes on after a click is awaited with eventually(), and
 * answers to message boxes are queued beforehand.
 */
#include "core/device/gps/zgpsloggerdevice.h"
#include "core/device/virtual/zpreviewmarviloxdevice.h"
#include "core/processing/zsweepprocessor.h"
#include "gui/gps/zdoubletripletwidget.h"
#include "gui/gps/zgpsdatawidget.h"
#include "gui/gps/zgpsfiledialog.h"
#include "gui/gps/zgpstestdialog.h"
#include "gui/gps/zpositionwidget.h"
#include "tests/support/modalresponder.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/usb/simulatedgpslogger.h"
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

QDoubleSpinBox *field(const QObject *parent, const char *name)
{
    return child<QDoubleSpinBox>(parent, name);
}

// Reads the text as a Qt property, so one helper serves labels, buttons and edit fields alike. A
// widget without that property gives an empty string.
QString textOf(const QObject *parent, const char *name)
{
    return child(parent, name)->property("text").toString();
}

ZGeoData fix(float latitude, float longitude, int second = 0, float knots = 0)
{
    ZGeoData record;
    record.latitude = latitude;
    record.longitude = longitude;
    record.time = QDateTime(QDate(2024, 3, 23), QTime(12, 0, second), Qt::UTC);
    record.speed = knots;
    for (const auto source : {ZGeoData::GpsSource, ZGeoData::GyroSource, ZGeoData::CompassSource, ZGeoData::TiltSource,
                              ZGeoData::PressureSource})
        record.setFlag(ZGeoData::ValidFlags, source);
    return record;
}

// The members are built in the order of their declaration and destroyed in reverse, so the fake
// bus is there before the window and outlives it. The window is shown in the constructor body,
// when all three exist.
class GpsTestWindow : public testing::Test
{
protected:
    GpsTestWindow() { showActive(&window); }

    void load(const QByteArray &sentences)
    {
        // The file name has to be queued before the click, which opens the file dialog.
        user.choosesFile(writeFile("log.txt", sentences));
        click(child(&window, "buttonLoadFile"));
    }

    void play() { click(child(&window, "buttonStreaming")); }
    // The GPS displays of the window use the same names for their inner fields, so the display has
    // to be found first and the field within it.
    double shown(const char *widget, const char *name) const { return field(child(&window, widget), name)->value(); }

    FakeUsbBus bus;
    ModalResponder user;
    ZGpsTestDialog window;
};

// Each member needs those above it: the chip is attached to the bus with the hardware behind it,
// and the logger is made from the bus's information on that chip. Reordering them would use
// members before they are built. On destruction the logger goes first, while chip and bus still
// exist.
class WithLogger : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(logger->init()); }

    FakeUsbBus bus;
    const std::shared_ptr<SimulatedGpsLogger> hardware = std::make_shared<SimulatedGpsLogger>();
    FakeUsbChip &chip = bus.attach(SimulatedGpsLogger::chipSetup(), hardware);
    std::unique_ptr<ZGpsLoggerDevice> logger = std::make_unique<ZGpsLoggerDevice>(bus.information(chip));
};

class GpsFiles : public WithLogger
{
protected:
    static constexpr int FileCount = 11;

    // A file holds as many blocks as its id says and is dated to that day of May, so size and date
    // both tell which file a row shows: file 3 has three blocks and the date 3 May.
    static QByteArray content(int id) { return SimulatedGpsLogger::exampleBlock().repeated(id); }
    static QDateTime date(int id) { return {QDate(2024, 5, id), QTime(8, 30), Qt::UTC}; }

    void SetUp() override
    {
        // The logger must be initialised and the files stored before the dialog asks for the list.
        // The list arrives later, hence the wait for all 11 rows before one is selected. Row 2 is
        // file 3, as ids start at 1.
        WithLogger::SetUp();
        for (int id = 1; id <= FileCount; ++id)
            hardware->setFile(id, content(id), date(id));
        dialog.setGpsDevice(logger.get());
        showActive(&dialog);
        dialog.reloadFileList();
        ASSERT_TRUE(eventually([this] { return table->rowCount() == FileCount; }));
        table->selectRow(2);
    }

    /// Saves file 3 and gives the closing message.
    ModalResponder::Box save(
        const QString &path, const std::function<void()> &meanwhile = [] {})
    {
        // Three answers are needed: the file name, a Yes to the question that follows, and a click
        // that closes the final message.
        user.choosesFile(path).clicks(QMessageBox::Yes).clicks();
        click(child(&dialog, "buttonSave"));
        // The save is still running when the click returns. This is where a test waits for data to
        // arrive and then ends the silence, without which a save that cannot tell its end by size
        // would go on waiting.
        meanwhile();
        // Waiting for the answers alone is not enough, since the last box may still be closing.
        // Only after that must the dialog be usable again and the logger be out of passthrough
        // mode.
        EXPECT_TRUE(eventually([this] { return user.isDone() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_FALSE(logger->passthroughMode());
        return user.boxes().last();
    }

    void endSilence() { EXPECT_TRUE(dialog.endSilence()); }

    ModalResponder user;
    // As a member of the derived class the dialog is destroyed before the logger in the base
    // class, to which it holds a plain pointer. The table pointer is looked up in the dialog and
    // so has to be declared after it.
    ZGpsFileDialog dialog;
    QTableWidget *const table = child<QTableWidget>(&dialog, "listFiles");
};

using PositionPanel = WithLogger;

} // namespace

TEST(GpsRecordWidget, AveragesInDegreesAndLeavesOutRecordsWithoutPosition)
{
    ZGpsDataWidget widget;
    widget.setData(ZGeoData());
    widget.setData(fix(-4759.9F, 17959.7F, 10, 10));
    // The empty record before this fix must not serve as an earlier speed of 0, so there is
    // nothing yet to work an acceleration out from.
    EXPECT_EQ(field(&widget, "doubleSpinBoxAcceleration")->value(), 0);
    widget.setData(fix(-4800.1F, -17959.9F, 12, 20));

    // The mean of 47 degrees 59.9 minutes and 48 degrees 0.1 minutes is 48 degrees. Averaging the
    // raw numbers would give 4780, which is no valid position in degrees and minutes.
    EXPECT_EQ(field(&widget, "editLatitude")->text(), "48.00000 °S");
    // The two points lie on either side of the date line, at 179.995 and -179.99833 degrees.
    // Taking the second as 180.00167 gives the mean 179.99833, where a plain mean would land near
    // 0.
    EXPECT_NEAR(field(&widget, "editLongitude")->value(), 179.99833, 5e-5);
    EXPECT_EQ(textOf(&widget, "editTime"), "23.03.2024 12:00:11 (local)");
    // Time is averaged, to second 11, but speed is that of the latest record: 20 knots are 10.3
    // m/s. The acceleration is the gain of 10 knots, 5.144 m/s, over 2 seconds, which gives 2.572.
    EXPECT_EQ(field(&widget, "editSpeed")->text(), "10.3 m/s");
    EXPECT_EQ(field(&widget, "doubleSpinBoxAcceleration")->value(), 2.572);
    EXPECT_EQ(field(&widget, "doubleSpinBoxCompass")->value(), 0);

    widget.setMode(ZGpsDataWidget::Raw);
    widget.setBufferSize(0);
    widget.setData(fix(-4807.5F, -1130, 12, 20));
    EXPECT_EQ(field(&widget, "editLatitude")->text(), "-4807.50000");
    EXPECT_EQ(field(&widget, "editSpeed")->text(), "20.0 knots");
    EXPECT_EQ(textOf(&widget, "editTime"), "23.03.2024 12:00:12 UTC");

    UrlCatcher browser("http");
    click(child(&widget, "buttonShowPosition"));
    ASSERT_EQ(browser.urls.size(), 1);
    // Raw mode leaves the fields in NMEA form, yet the map link still gets decimal degrees: 48
    // degrees 7.5 minutes become 48.125.
    EXPECT_EQ(browser.urls.first().query(), "q=-48.125,-11.5");
}

TEST(GpsRecordWidget, ShowsNoPositionAndOffersNoMapUntilAFix)
{
    ZGpsDataWidget widget;
    showActive(&widget);
    QWidget *map = child(&widget, "buttonShowPosition");
    const auto expectBlank = [&] {
        for (const char *name : {"editLatitude", "editLongitude", "editElevation", "editSpeed"})
            EXPECT_EQ(field(&widget, name)->text(), "-") << name;
        EXPECT_EQ(textOf(&widget, "editTime"), "-");
        EXPECT_FALSE(map->isEnabled());
    };
    expectBlank();
    widget.setData(ZGeoData()); // the sensors' records before the first fix
    expectBlank();

    UrlCatcher browser("http");
    widget.setData(fix(4807.5F, 1130, 1));
    ZGeoData between = fix(0, 0, 2);
    // Without flags the zeros in this record are no position. If it were taken as one, the average
    // and the map link would move towards 0, 0.
    between.flags = 0;
    widget.setData(between);
    EXPECT_EQ(field(&widget, "editLatitude")->text(), "48.12500 °N");
    QTest::mouseClick(map, Qt::LeftButton);
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls.first().query(), "q=48.125,11.5"); // the fix, not the record after it

    widget.clear();
    expectBlank();
    // Made editable, a field starts from 0 rather than from the minimum behind its "-".
    widget.setReadOnly(false);
    EXPECT_EQ(field(&widget, "editLatitude")->text(), "0.00000 °N");
    EXPECT_EQ(widget.data().latitude, 0);
}

TEST(GpsRecordWidget, AveragesTheAltitudesOfTheFixesThatHaveOne)
{
    // A GPRMC sentence carries none. Before the logger's first GPGGA sentence its record holds 0 m.
    ZGeoData withoutAltitude = fix(4807.038F, 1131, 0);
    withoutAltitude.hasElevation = false;
    ZGeoData withAltitude = fix(4807.038F, 1131, 1);
    withAltitude.elevation = 545.4F;

    ZGpsDataWidget widget;
    widget.setData(withoutAltitude);
    EXPECT_EQ(field(&widget, "editElevation")->text(), "-");
    widget.setData(withAltitude);
    EXPECT_EQ(field(&widget, "editElevation")->text(), "545.4 m"); // not (0 + 545.4) / 2
}

TEST_F(GpsTestWindow, PlaysAFileAndOffsetsMoveOnlyTheResults)
{
    load(SimulatedGpsLogger::exampleBlock().repeated(15));
    EXPECT_EQ(textOf(&window, "labelStatus"), "loading file");
    // The file has been played to its end when this returns, so the button is no longer checked
    // and the results can be read at once.
    play();
    EXPECT_FALSE(child<QPushButton>(&window, "buttonStreaming")->isChecked());
    EXPECT_NEAR(shown("editGpsRaw", "editLatitude"), 4807.038, 1e-3);
    for (const char *widget : {"editGpsScaled", "editGpsAvg", "editGpsFinal"})
        EXPECT_EQ(field(child(&window, widget), "editLatitude")->text(), "48.11730 °N") << widget;
    EXPECT_EQ(child<ZDoubleTripletWidget>(&window, "editCompassScaled")->z(), -0.4);
    EXPECT_EQ(field(&window, "editCompassHeadingAvg")->value(), 180);
    EXPECT_NEAR(field(&window, "editBaroFinalElevation")->value(), 422.7, 0.2);

    child<QGroupBox>(&window, "groupOffset")->setChecked(true);
    // A time cannot be given an offset, so its field is hidden there.
    EXPECT_FALSE(child(child(&window, "editGpsOffset"), "editTime")->isVisible());
    typeInto(field(child(&window, "editGpsOffset"), "editLatitude"), "0.9");
    typeInto(field(child(&window, "editGpsOffset"), "editSpeed"), "2");
    typeInto(field(child(&window, "editCompassOffset"), "editZ"), "1");
    typeInto(field(&window, "editCompassHeadingOffset"), "190");
    play();
    // The offsets add to the averages: 48.1173 + 0.9 degrees, 11.5 + 2 m/s and -0.4 + 1 for the
    // compass. Headings wrap at 360, so 180 + 190 gives 10.
    EXPECT_NEAR(shown("editGpsFinal", "editLatitude"), 49.0173, 2e-5);
    EXPECT_EQ(shown("editGpsFinal", "editSpeed"), 13.5);
    EXPECT_EQ(shown("editCompassFinal", "editZ"), 0.6);
    EXPECT_EQ(field(&window, "editCompassHeadingFinal")->value(), 10);
    EXPECT_EQ(shown("editGpsAvg", "editLatitude"), 48.1173);

    window.disconnectGps();
    EXPECT_EQ(field(child(&window, "editGpsFinal"), "editLatitude")->text(), "-");
    // Disconnecting blanks the readings but keeps what the user typed as offsets.
    EXPECT_EQ(shown("editGpsOffset", "editLatitude"), 0.9);
}

TEST_F(GpsTestWindow, WithoutALoggerShowsNoReadingsAndSaysThatNoneWasFound)
{
    const auto expectBlank = [this] {
        for (const char *widget : {"editGpsRaw", "editGpsScaled", "editGpsAvg", "editGpsFinal"}) {
            const QWidget *record = child(&window, widget);
            for (const char *name : {"editLatitude", "editLongitude", "editElevation"})
                EXPECT_EQ(field(record, name)->text(), "-") << widget << " " << name;
            EXPECT_FALSE(child(record, "buttonShowPosition")->isEnabled()) << widget;
        }
        EXPECT_EQ(textOf(child(&window, "editGpsScaled"), "editTime"), "-");
        EXPECT_EQ(field(child(&window, "editCompassFinal"), "editX")->text(), "-");
        EXPECT_EQ(field(&window, "editBaroFinalElevation")->text(), "-");
    };
    expectBlank();
    // Offset fields are inputs and so start at a real 0 instead of a dash.
    EXPECT_EQ(field(child(&window, "editGpsOffset"), "editLatitude")->text(), "0.00000 °N");

    auto *connectButton = child<QPushButton>(&window, "buttonConnect");
    QTest::mouseClick(connectButton, Qt::LeftButton);
    // The button stays checked while the search runs and is released when it ends without a
    // logger.
    ASSERT_TRUE(eventually([&] { return !connectButton->isChecked(); }));
    EXPECT_EQ(textOf(&window, "labelStatus"), "no GPS logger found");
    expectBlank();

    load(SimulatedGpsLogger::exampleBlock().repeated(2));
    play();
    EXPECT_EQ(field(child(&window, "editGpsFinal"), "editLatitude")->text(), "48.11730 °N");
    EXPECT_TRUE(child(child(&window, "editGpsFinal"), "buttonShowPosition")->isEnabled());
    window.disconnectGps();
    expectBlank();
}

// Removes the barometer sentence from the example block before repeating it. The replacement needs
// an exact match and changes nothing otherwise, so this sentence must be kept the same as the one
// in exampleBlock().
QByteArray withoutBarometer(int blocks)
{
    return SimulatedGpsLogger::exampleBlock()
        .replace(nmeaSentence("PZVN,DATA,B,123519.1,950.5,,,A"), "")
        .repeated(blocks);
}

TEST_F(GpsTestWindow, ShowsNoReadingsOfASensorThatTheLoggerLacks)
{
    load(withoutBarometer(15));
    play();
    for (const char *name : {"editBaroRaw", "editBaroScaled", "editBaroAvg", "editBaroFinalElevation"})
        EXPECT_EQ(field(&window, name)->text(), "-") << name;
    for (const char *widget : {"editGpsRaw", "editGpsScaled", "editGpsAvg", "editGpsFinal"}) {
        EXPECT_EQ(field(child(&window, widget), "doubleSpinBoxPressure")->text(), "-") << widget;
        // This altitude comes with the position, so it stays when the barometer is missing.
        EXPECT_EQ(field(child(&window, widget), "editElevation")->text(), "545.4 m") << widget;
    }
    EXPECT_EQ(field(&window, "editCompassHeadingAvg")->value(), 180);
    EXPECT_EQ(child<ZDoubleTripletWidget>(&window, "editCompassScaled")->z(), -0.4);

    load(nmeaSentence("PZVN,DATA,B,123519.1,1000,,,A") + withoutBarometer(1));
    play();
    // A pressure of 1000 corresponds to a height of 0, which has to appear as 0.0 m and not as a
    // dash. The single reading also stays the average, although the block after it brings no
    // pressure.
    EXPECT_EQ(field(&window, "editBaroFinalElevation")->text(), "0.0 m");
    EXPECT_EQ(field(child(&window, "editGpsAvg"), "doubleSpinBoxPressure")->value(), 1000);
}

TEST_F(GpsTestWindow, AveragesCoursesAcrossNorthAndReportsBadSentences)
{
    load(nmeaSentence("GPRMC,120000,A,4807.000,N,01131.000,E,1,359,230324,,,A") + "$GPRMC,1200\r\n"
         + nmeaSentence("GPRMC,120001,A,4807.000,N,01131.000,E,1,1,230324,,,A"));
    play();
    // Courses of 359 and 1 degrees average to 0, where a plain mean would give 180. The broken
    // sentence between them is reported but does not stop the two good ones from counting.
    EXPECT_EQ(shown("editGpsAvg", "editCourse"), 0);
    EXPECT_NE(textOf(&window, "labelProblem"), "");

    load("$GPRMC,120000,A,4807.000,N,01131.000,E,1,359,230324,,,A*00\r\n");
    play();
    EXPECT_EQ(textOf(&window, "labelProblem"), "wrong checksum");
}

TEST_F(GpsTestWindow, PlaysALogThatGpsBabelWroteFromTheFileDialog)
{
    writeFile("track.gpx", R"(<gpx version="1.0"><trk><trkseg>
        <trkpt lat="-33.8568" lon="151.2153"><ele>4</ele><time>2024-03-23T12:00:00Z</time><fix>3d</fix></trkpt>
        <trkpt lat="-33.8523" lon="151.2108"><ele>52</ele><time>2024-03-23T12:05:00Z</time><fix>3d</fix></trkpt>
        </trkseg></trk></gpx>)");
    // Needs the gpsbabel program on the search path. It runs in the test's working directory,
    // where the relative file names lead to the same files that writeFile and readFile use.
    ASSERT_EQ(QProcess::execute("gpsbabel", {"-i", "gpx", "-f", "track.gpx", "-o", "nmea", "-F", "track.txt"}), 0);
    // Line ends are first reduced to a plain newline and then all widened, so an existing pair
    // does not end up with two carriage returns.
    load(readFile("track.txt").replace("\r\n", "\n").replace("\n", "\r\n"));

    // These steps run inside the file dialog once the button below opens it. The Yes queued after
    // them answers the question that playing the file raises.
    user.operates<ZGpsFileDialog>([](ZGpsFileDialog *files) {
        child<QTableWidget>(files, "listFiles")->selectRow(0);
        click(child(files, "buttonPlay"));
    });
    user.clicks(QMessageBox::Yes);
    click(child(&window, "buttonFiles"));
    // The track's second point was played last. The value carries no sign because the field shows
    // the hemisphere as a letter, so -33.8523 reads as 33.8523.
    EXPECT_NEAR(shown("editGpsScaled", "editLatitude"), 33.8523, 3e-5);
    EXPECT_NEAR(shown("editGpsScaled", "editLongitude"), 151.2108, 3e-5);
    EXPECT_EQ(shown("editGpsScaled", "editElevation"), 52);
}

TEST_F(GpsTestWindow, FindsALoggerAndShowsItsStream)
{
    const auto hardware = std::make_shared<SimulatedGpsLogger>();
    bus.attach(SimulatedGpsLogger::chipSetup(), hardware);
    click(child(&window, "buttonConnect"));
    ASSERT_TRUE(eventually([this] { return textOf(&window, "labelStatus") == "device ready"; }));

    // The log has to be open before streaming starts, or the start command would not be its first
    // line.
    click(child(&window, "buttonNMEA"));
    play();
    ASSERT_TRUE(eventually([this] { return textOf(&window, "labelStatus") == "receiving data"; }));
    QString sentences;
    // The log is a window of its own, so it is looked for among the top-level widgets and not
    // below the test window.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (const auto *log = qobject_cast<QPlainTextEdit *>(widget))
            sentences = log->toPlainText();
    }
    EXPECT_TRUE(sentences.startsWith(">> $PZVN,MODE,START\n<< $")) << sentences;

    // A language change sets the texts anew, and the button must then still have the text for a
    // running stream, not its initial one.
    sendLanguageChange(&window);
    EXPECT_EQ(textOf(&window, "buttonStreaming"), "Stop Streaming");
    EXPECT_EQ(child<ZDoubleTripletWidget>(&window, "editGyroRaw")->label(), "Gyro");

    click(child(&window, "buttonConnect"));
    EXPECT_EQ(textOf(&window, "labelStatus"), "not connected");
    EXPECT_TRUE(eventually([&] { return !hardware->isStreaming(); }));
}

TEST_F(GpsTestWindow, SaysWhenTheLoggerDoesNotAnswer)
{
    // A chip with no hardware behind it can be found on the bus, but nothing replies to the
    // logger's commands.
    bus.attach(SimulatedGpsLogger::chipSetup());
    user.clicks();
    click(child(&window, "buttonConnect"));
    ASSERT_TRUE(eventually([this] { return user.isDone(); }));
    EXPECT_EQ(user.boxes().last().title, "DEVICE ERROR");
    EXPECT_EQ(textOf(&window, "labelStatus"), "not connected");
    EXPECT_FALSE(child(&window, "buttonStreaming")->isEnabled());
    EXPECT_TRUE(child(&window, "buttonConnect")->isEnabled());
}

TEST_F(GpsFiles, ListsAllPagesAndSavesNmeaByteForByte)
{
    for (int id = 1; id <= FileCount; ++id) {
        table->selectRow(id - 1);
        const ZGpsFileDialog::GpsFileInfo file = dialog.currentFile();
        EXPECT_EQ(file.id, uint(id));
        EXPECT_EQ(file.size, content(id).size());
        EXPECT_EQ(file.date.date(), date(id).date());
    }
    // The loop ended on the last file, so file 3 has to be selected again before saving.
    table->selectRow(2);
    EXPECT_EQ(save("three.txt").title, "File Saved");
    EXPECT_EQ(readFile("three.txt"), content(3));
}

TEST_F(GpsFiles, SavesCsvWithSixHeaderLinesAndTwentySevenFields)
{
    // Each of the three blocks yields two records, one from its GPRMC and one from its GPGGA
    // sentence.
    constexpr int Records = 6;
    const QSignalSpy progress(&dialog, &ZGpsFileDialog::bytesReceived);
    // The capital letters check that the format is chosen by the file suffix whatever its case.
    const ModalResponder::Box message = save("three.CSV", [&] {
        EXPECT_TRUE(eventually([&] { return progress.size() == Records; }));
        endSilence();
    });
    EXPECT_TRUE(message.text.startsWith("Saved 576 bytes")) << message.text;

    const QByteArrayList lines = readFile("three.CSV").trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6 + Records);
    // Starts at the sixth header line, so the column titles are checked for 27 fields together
    // with the records.
    for (const QByteArray &line : lines.mid(5))
        EXPECT_EQ(line.split(';').size(), 27);
    // Numbers may contain a comma for the thousands, which is why the fields are split at
    // semicolons.
    EXPECT_TRUE(lines.last().startsWith("2024-03-23T12:35:19Z;4,807.038")) << lines.last().constData();
    EXPECT_TRUE(lines.last().contains(";8;180.000000;0.200000;0.000000;-0.400000;218.000000;"));
    EXPECT_TRUE(lines.last().endsWith(";0.000000;0.000000;1.000000;950.500000"));
}

TEST_F(GpsFiles, SavesNoValuesOfASensorThatTheLoggerLacks)
{
    hardware->setFile(3, withoutBarometer(1), date(3));
    const QSignalSpy progress(&dialog, &ZGpsFileDialog::bytesReceived);
    save("three.csv", [&] {
        EXPECT_TRUE(eventually([&] { return progress.size() == 2; }));
        endSilence();
    });

    const QByteArrayList lines = readFile("three.csv").trimmed().split('\n');
    ASSERT_EQ(lines.size(), 6 + 2);
    // No sensor has reported before the first record, so all 20 fields after the 8 hold a dash. By
    // the second record the other sensors have values and just the pressure at the end is missing.
    EXPECT_TRUE(lines[6].endsWith(";22.400000;8;" + QByteArray("-;").repeated(19) + "-")) << lines[6].constData();
    EXPECT_TRUE(lines[7].endsWith(";0.000000;0.000000;1.000000;-")) << lines[7].constData();
    // The first record comes from a GPRMC sentence, which carries no altitude, not even the one that the logger kept
    // from an earlier fix; the second from a GPGGA sentence.
    EXPECT_EQ(lines[6].split(';').at(3), "-") << lines[6].constData();
    EXPECT_NEAR(lines[7].split(';').at(3).toDouble(), 545.4, 1e-3) << lines[7].constData();
}

TEST_F(GpsFiles, AFailedSaveIsAWarning)
{
    // The name is taken by a link to nowhere, which not even root can write through.
    QFile::link("missing/folder/file", "unwritable.txt");
    EXPECT_EQ(save("unwritable.txt").icon, QMessageBox::Warning);
    // The target file is opened before the logger is asked for data, so a file that cannot be
    // written must not start a transfer.
    EXPECT_FALSE(hardware->commands().contains("FILE,DUMP,3"));

    {
        // The limit lasts as long as this object, so the braces lift it before the next case.
        const FullDisk full(100);
        EXPECT_EQ(save("full.txt").icon, QMessageBox::Warning);
    }

    // The dialog's list still has the old size of three blocks, while the logger now sends one.
    // Ending the silence once that block is on disk makes the save finish short of the expected
    // size.
    hardware->setFile(3, content(1), date(3));
    const ModalResponder::Box cutShort = save("cut.txt", [this] {
        EXPECT_TRUE(eventually([] { return QFileInfo("cut.txt").size() == content(1).size(); }));
        endSilence();
    });
    EXPECT_TRUE(cutShort.text.contains("incomplete")) << cutShort.text;

    chip.unplug();
    EXPECT_EQ(save("nothing.txt", [this] { endSilence(); }).icon, QMessageBox::Warning);
}

TEST_F(GpsFiles, DeletesOnlyAfterAYes)
{
    user.clicks(QMessageBox::No).clicks(QMessageBox::Yes);
    click(child(&dialog, "buttonDeleteAll"));
    EXPECT_EQ(user.boxes().last().title, "Delete 11 files?");
    // Row 2 is still selected from the setup, so this deletes file 3. One row fewer also shows
    // that the No before it deleted nothing.
    click(child(&dialog, "buttonDelete"));
    EXPECT_TRUE(eventually([this] { return table->rowCount() == FileCount - 1; }));
    EXPECT_FALSE(hardware->fileIds().contains(3));
}

TEST_F(PositionPanel, FollowsTheLoggerOfTheProcessorsDevice)
{
    // Rolled by 30 degrees, heading east.
    hardware->setBlock(nmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,22.4,84.4,230324,,,A"));
    ZGeoData record = fix(4807.038F, 1131);
    record.flags = ~0U;
    // The sine and cosine of 30 degrees, so gravity points as it would in a roll of that angle.
    record.tilt = {0.5F, 0, 0.866F};
    record.compass = {0, -200, 0};
    // Makes sure that the compass values above really mean east, as the tape comparison below
    // relies on it.
    ASSERT_EQ(record.estimateHeading(false), 90);

    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    ZSweepProcessor processor;
    ZPositionWidget panel;
    showActive(&panel);
    // The target is set while the processor has no device yet, so the panel must notice both the
    // device and, later, its GPS logger.
    EXPECT_TRUE(panel.setTarget(&processor));
    processor.setDevice(&device);
    EXPECT_FALSE(panel.isEnabled());
    const auto *instrument = child<QLabel>(&panel, "widgetGraphic");
    const auto picture = [instrument] { return instrument->pixmap(Qt::ReturnByValue).toImage(); };
    const QImage level = picture();

    // A QObject leaves its parent when it is deleted. The reset further down must therefore come
    // before the panel is destroyed, which would otherwise delete the logger as its child.
    logger->setParent(&panel);
    device.connectGpsDevice(logger.get());
    EXPECT_TRUE(panel.isEnabled());
    ASSERT_TRUE(eventually([&] { return field(&panel, "editLatitude")->text() != "-"; }));
    EXPECT_EQ(field(&panel, "editLatitude")->text(), "48.11730 °N");
    EXPECT_EQ(textOf(&panel, "editTime"), "23.03.2024 12:35:19 (local)");

    emit logger->sensorDataUpdate(record);
    // The sign and any padding are dropped, so just the size of the angle is compared.
    EXPECT_EQ(textOf(&panel, "labelTiltY").remove('-').trimmed(), "30.0 °");
    ASSERT_TRUE(eventually([&] { return picture() != level; }));
    const auto isGround = [&](int x, int y) { return picture().pixelColor(x, y).green() > 50; };
    // Both points are at the same height, on either side of the middle. With a level horizon they
    // would both be ground or both be sky.
    EXPECT_NE(isGround(60, 115), isGround(190, 115)) << "the horizon is tilted";

    // What stood 90 degrees to the right of the index now stands behind it.
    const QImage tape = QImage(":/compass.png").scaledToHeight(22, Qt::SmoothTransformation);
    // Turns an area into a pattern of orange and other pixels, so the letter can be compared
    // although the background behind it may differ.
    const auto orangeIn = [](const QImage &image, const QRect &area) {
        QString pattern;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                pattern += image.pixel(x, y) == qRgb(255, 165, 0) ? '#' : '.';
        }
        return pattern;
    };
    // At this size 30 degrees take 22 pixels, so 90 degrees take 66.
    const int east = tape.rect().center().x() + 66; // 90 degrees, scaled by 22 to 30
    const QString letter = orangeIn(tape, QRect(east - 8, 5, 6, 11));
    // Without this, two areas with no orange at all would count as equal.
    EXPECT_TRUE(letter.contains('#'));
    // The tape fills the lowest 22 rows of the 250 pixel picture and its index is at x = 124. The
    // offsets match those used on the tape, so both cut out the same piece.
    EXPECT_EQ(orangeIn(picture(), QRect(124 - 8, 250 - 22 + 5, 6, 11)), letter);

    // Deletes the logger while it is still connected, and the panel has to fall back to its empty
    // state by itself.
    logger.reset();
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(child(&panel, "labelNoGPS")->isVisible());
    EXPECT_EQ(field(&panel, "editLatitude")->text(), "-");
}

TEST_F(PositionPanel, ShowsNoReadingsOfSensorsThatTheLoggerLacks)
{
    // The logger of the fixture has sent its first block with all sensors as it started.
    const auto positionOnly = std::make_shared<SimulatedGpsLogger>();
    positionOnly->setBlock(nmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,22.4,84.4,230324,,,A"));
    // Declared before the device and the panel so that it outlives both.
    ZGpsLoggerDevice gps(bus.information(bus.attach(SimulatedGpsLogger::chipSetup("GPS2"), positionOnly)));
    ASSERT_TRUE(gps.init());

    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    ZSweepProcessor processor;
    processor.setDevice(&device);
    ZPositionWidget panel;
    panel.setTarget(&processor);
    device.connectGpsDevice(&gps);
    ASSERT_TRUE(eventually([&] { return field(&panel, "editLatitude")->text() != "-"; }));

    for (const char *name : {"labelCompass", "labelTiltX", "labelTiltY"})
        EXPECT_EQ(textOf(&panel, name), "-") << name;
    // GPRMC carries no altitude either.
    for (const char *name :
         {"doubleSpinBoxCompass", "doubleSpinBoxTilt", "doubleSpinBoxRoll", "doubleSpinBoxPressure", "editElevation"})
        EXPECT_EQ(field(&panel, name)->text(), "-") << name;
    // GPRMC does carry a speed: 22.4 knots are 11.5 m/s.
    EXPECT_EQ(field(&panel, "editSpeed")->text(), "11.5 m/s");
}

TEST_F(PositionPanel, SendsTheDataRateOnceAndKeepsItOverALanguageChange)
{
    ZPreviewMarviloxDevice device(MarviloxDeviceType::HFV4);
    ZSweepProcessor processor;
    processor.setDevice(&device);
    ZPositionWidget panel;
    panel.setTarget(&processor);
    device.connectGpsDevice(logger.get());
    // The rate that is sent on connecting must have arrived before the recording below starts, or
    // it would be counted too.
    EXPECT_TRUE(eventually([this] { return hardware->parameter("DATARATE") == 10; }));

    QByteArrayList sent;
    QObject::connect(logger.get(), &ZGpsLoggerDevice::sentenceTransmitted, &panel,
                     [&](const QByteArray &line, bool received) {
                         if (!received)
                             sent << line;
                     });
    auto *rates = child<QComboBox>(&panel, "comboDataRate");
    rates->setCurrentText("20 blocks/s");
    // Translating the entries anew must neither lose the selection nor count as a new choice,
    // which would send the rate a second time.
    sendLanguageChange(&panel);
    EXPECT_EQ(rates->currentText(), "20 blocks/s");
    EXPECT_EQ(sent.size(), 1);
    EXPECT_TRUE(eventually([this] { return hardware->parameter("DATARATE") == 20; }));

    device.connectGpsDevice(nullptr);
    EXPECT_FALSE(panel.isEnabled());
}
