/*
 * Drives the antenna dialog through its own widgets against a fake array, then compares the
 * requests that the array received with what the ring, the port buttons and the labels show. The
 * fixture opens a window on the fake array; a test connects, acts, and collects the commands,
 * which also empties the list, so that an expectation sees just what happened since the last one.
 * Replies are scripted through the array's status map, its HTTP status and a hook that runs before
 * an answer, and message boxes are answered by a responder set up beforehand. The first few tests
 * need no window: they check the port arithmetic and the ring by themselves.
 */
#include "core/network/zdiscoverymanager.h"
#include "core/network/zsekvordevice.h"
#include "core/types/zsettings.h"
#include "core/types/zstoragelocation.h"
#include "core/util/zwait.h"
#include "gui/tools/antennaarray/zsegmentindicator3d.h"
#include "gui/tools/antennaarray/zsekvorcontroldialog.h"
#include "gui/tools/antennaarray/zsekvorports.h"
#include "tests/support/modalresponder.h"
#include "tests/support/network/fakeantennaarray.h"
#include "tests/support/network/privatenetwork.h"
#include "tests/support/network/udpresponder.h"
#include "tests/support/widgettest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

// Lies in a block reserved for documentation, so it belongs to no real host. The window is given
// this text, while its requests go to the fake array.
constexpr char Address[] = "192.0.2.7";

/// Takes the fake array for any address.
class TestWindow : public ZSekVorControlDialog
{
public:
    TestWindow(const FakeAntennaArray &array, const QStringList &arguments)
        : ZSekVorControlDialog("settings.ini", arguments, nullptr)
        , m_array(array)
    {
    }

protected:
    std::unique_ptr<ZSekVorDevice> createClient(const QHostAddress &address) const override
    {
        // A null address stays null; any other is replaced by that of the fake array, with its
        // port. The text typed into the window thus decides only whether there is an address at
        // all.
        return std::make_unique<ZSekVorDevice>(address.isNull() ? address : m_array.address(), m_array.port());
    }

private:
    // Not owned: the array must outlive the window.
    const FakeAntennaArray &m_array;
};

// The path that the window requests for a port, with sector and element counted from 0. Note the
// order of the arguments: %1 is the element, although the sector comes first in the parameter
// list. Sector 5, element 2 with the amplifier on gives element=02, sector=5, amp=1.
QString selection(int sector, int element, int amplifier = 0)
{
    return QString("/select.cgi?element=0%1&sector=%2&amp=%3").arg(element).arg(sector).arg(amplifier);
}

/// An array of 8 sectors and 3 elements, whose port 10 is disabled.
class AntennaArray : public testing::Test
{
protected:
    // The style sheet and the empty settings must be in place before the window opens, since it
    // reads both at the start. In the status, "2_1" is sector 2, element 1, hence port 2 + 8 * 1 =
    // 10.
    AntennaArray()
    {
        writeFile("styles/default.css", readFile(TestEnvironment::sourcePath("host/desktop/styles/default.css")));
        QFile::remove("settings.ini");
        ZSettings::clearSettings();
        array.status.insert({{"elements", "3"}, {"element_labels", "Low;Mid;High"}, {"disabled_ports", "2_1"}});
        open();
    }
    // The style sheet belongs to the application, not to the window, and would otherwise carry
    // over into the next test.
    ~AntennaArray() override { qApp->setStyleSheet(QString()); }

    // The new window is built before the old one is destroyed. A test that needs the old one gone
    // first has to reset `window` itself.
    void open(const QStringList &arguments = {})
    {
        window = std::make_unique<TestWindow>(array, arguments);
        showActive(window.get());
    }

    template <typename T = QAbstractButton>
    T *control(const char *name) const
    {
        return child<T>(window.get(), name);
    }
    void press(const char *name) const { click(control(name)); }
    QRadioButton *port(int number) const
    {
        return control<QRadioButton>(qPrintable(QString("antenna_%1").arg(number)));
    }
    int portCount() const { return window->findChildren<QRadioButton *>().size(); }
    ZSegmentIndicator3D *ring() const { return window->findChild<ZSegmentIndicator3D *>(); }
    // The current segment and its state. The state is the element plus 1, because 0 means unlit:
    // port 21 of 8 sectors is sector 5, element 2, and reads as (5, 3).
    QPair<int, int> litBand() const
    {
        return {ring()->getCurrentSegment(), ring()->getSegmentState(ring()->getCurrentSegment())};
    }

    void pressConnect(const QString &address = Address) const
    {
        control<QComboBox>("comboAddress")->setEditText(address);
        press("buttonConnect");
    }

    /// The requests since the last call, once all have been answered. The information box queues up behind them.
    QStringList settle()
    {
        ModalResponder user;
        user.clicks(QMessageBox::Close);
        window->on_buttonInfo_clicked();
        EXPECT_TRUE(eventually([&] { return user.isDone(); }));
        return array.takeRequests();
    }
    // Leaves out the status queries, whose number is of no interest to most tests, and keeps the
    // requests that switch something.
    QStringList commands() { return settle().filter(".cgi"); }

    // Waits until the ports are built and one is lit, then empties the list of requests, so that
    // the next call of commands() starts from nothing. It needs an array whose active port exists;
    // otherwise no segment lights up and the wait fails.
    QStringList connectArray()
    {
        pressConnect();
        EXPECT_TRUE(eventually([&] { return portCount() > 0 && ring()->getCurrentSegment() >= 0; }));
        return settle();
    }

    /// Runs \a action while the window waits for the answer to the next selection.
    void duringNextSelection(std::function<void()> action)
    {
        // The action is taken out of the hook before it runs, so it runs once, even if it leads to
        // another selection while it is still at work. The hook belongs to the array, which is why
        // the action may even destroy the window.
        array.beforeAnswering = [action](const QString &request) mutable {
            if (request.startsWith("/select") && action)
                std::exchange(action, nullptr)();
        };
    }

    // Declared before the window, so that it is destroyed after it: the window refers to it to the
    // end.
    FakeAntennaArray array;
    std::unique_ptr<TestWindow> window;
};

} // namespace

// A port is its sector plus the number of sectors times its element; with 16 sectors, port 53 is
// sector 5, element 3. The two plain orders stay within one element or one sector: 31 goes back to
// 16, and 53 to 5. The two "OfAll" orders carry on into the next: 15 goes to 16, and 53 to sector
// 6, element 0. Both start again at 0 after 63.
TEST(AntennaPorts, EachOrderWrapsAtItsOwnEnd)
{
    const ZSekVorPorts ports = {16, 4};
    const struct
    {
        ZSekVorPorts::Order order;
        int from;
        int to;
    } cases[] = {
        {&ZSekVorPorts::nextSector, 15, 0},       {&ZSekVorPorts::nextSector, 31, 16},
        {&ZSekVorPorts::nextElement, 5, 21},      {&ZSekVorPorts::nextElement, 53, 5},
        {&ZSekVorPorts::nextSectorOfAll, 15, 16}, {&ZSekVorPorts::nextSectorOfAll, 63, 0},
        {&ZSekVorPorts::nextElementOfAll, 53, 6}, {&ZSekVorPorts::nextElementOfAll, 63, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((ports.*c.order)(c.from, ZSekVorPorts::Forward), c.to);
        // Going backward must undo each step, the wrapping ones included.
        EXPECT_EQ((ports.*c.order)(c.to, ZSekVorPorts::Backward), c.from);
    }
}

TEST(SegmentIndicator, KeepsStatesBrushesAndRotationWithinTheirBounds)
{
    ZSegmentIndicator3D ring(8);
    ring.setState(3, 2);
    ring.setState(5, 1);
    // A negative state is kept as 0, so segment 6 stays unlit. Segments 3 and 5 are both lit at
    // this point, and 3 counts as the current one.
    ring.setState(6, -4);
    EXPECT_EQ(ring.getCurrentSegment(), 3);
    EXPECT_EQ(ring.getSegmentState(6), 0);
    EXPECT_EQ(ring.getSegmentState(8), -1);
    ring.setExclusiveSegments(true);
    ring.setState(5, 1);
    EXPECT_EQ(ring.getCurrentSegment(), 5);
    // Segments run from 0 to 7. In exclusive mode, setting one beyond the end still puts out the
    // others, so that none is current.
    ring.setState(8, 1);
    EXPECT_EQ(ring.getCurrentSegment(), -1);

    ring.setStateBrush(2, Qt::gray);
    // The number of states ends at 8, so 12 is cut down. The brush set above for state 2 must
    // outlast these changes.
    for (const auto &[asked, given] : {std::pair(4, 4), {6, 6}, {12, 8}}) {
        ring.setMaxState(asked);
        EXPECT_EQ(ring.getMaxState(), given);
    }
    EXPECT_EQ(ring.getStateBrushMap().value(2), QBrush(Qt::gray));

    QSignalSpy turned(&ring, &ZSegmentIndicator3D::displayRotationChanged);
    // One full turn is taken off a value that is too large: 190 becomes -170, and 600 becomes 240.
    // Each value differs from the one before, so that every call emits the signal and takeLast()
    // finds an entry.
    for (const auto &[asked, given] : {std::pair(190, -170), {-180, -180}, {600, 240}, {178, 178}}) {
        ring.setDisplayRotation(asked);
        EXPECT_EQ(turned.takeLast().first().toDouble(), given);
    }
    // The wheel turns the ring by 5 degrees for each full 120 units. The 23 units alone do
    // nothing, and 143 in all make one step: 178 + 5 = 183, which is shown as -177.
    turnWheel(&ring, {}, 23);
    turnWheel(&ring, {}, 120);
    EXPECT_EQ(ring.displayRotation(), -177);
}

TEST(SegmentIndicator, LightsTheBandOfTheStateInTheDirectionOfTheSegment)
{
    ZSegmentIndicator3D ring(4);
    ring.resize(600, 600);
    ring.setMaxState(2);
    ring.setState(1, 1);
    ring.setState(2, 2);
    // Takes coordinates from the centre of the 600 by 600 picture, with y growing downwards.
    // Segment 0 points up and the others follow clockwise, so of four segments 1 is on the right
    // and 2 at the bottom.
    const auto colorAt = [&](int x, int y) { return ring.grab().toImage().pixelColor(300 + x, 300 + y); };
    const QColor unlit = ring.palette().color(QPalette::Window);

    // State 1 is the outer band and state 2 the inner one: 170 pixels out lies in the first, 60
    // pixels out in the second. In each direction the other band must stay dark.
    EXPECT_EQ(colorAt(170, 0), QColor(Qt::blue));
    EXPECT_EQ(colorAt(60, 0), unlit);
    EXPECT_EQ(colorAt(0, 60), QColor(Qt::darkGreen));
    EXPECT_EQ(colorAt(0, 170), unlit);
    // A quarter turn clockwise brings segment 1 from the right to the bottom. A negative alpha
    // then counts as fully transparent.
    ring.setDisplayRotation(90);
    EXPECT_EQ(colorAt(0, 170), QColor(Qt::blue));
    ring.setSectorAlpha(-5);
    EXPECT_EQ(colorAt(0, 170), unlit);

    ZSegmentIndicator3D tooFew(3);
    const QImage blank = tooFew.grab().toImage();
    EXPECT_EQ(blank.pixelColor(0, 0), unlit);
}

// The names of the bands stand upright on boxes of their own over the lines of the ring, in the first segment as
// the ring is turned.
TEST(SegmentIndicator, NamesTheBandsClearOfTheRing)
{
    ZSegmentIndicator3D ring(4);
    ring.resize(600, 600);
    ring.setMaxState(4);
    ring.setStateLabels({"Antenna A", "Antenna B", "Antenna C", "Antenna D"});
    ring.setDisplayStateLabels(true);
    const QColor box = ring.palette().color(QPalette::Base);
    // The boxes are found by their colour alone; if the background had the same one, the whole
    // picture would count as a box.
    ASSERT_NE(box, ring.palette().color(QPalette::Window));
    // The smallest rectangle around all pixels in the colour of the boxes. It is empty if there
    // are none, since uniting a null rectangle with another gives the other.
    const auto boxes = [&] {
        const QImage image = ring.grab().toImage();
        QRect found;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == box)
                    found |= QRect(x, y, 1, 1);
            }
        }
        return found;
    };

    const QRect upwards = boxes();
    ASSERT_FALSE(upwards.isEmpty());
    EXPECT_LT(upwards.center().y(), 200);
    EXPECT_NEAR(upwards.center().x(), 300, 3);
    // Wide enough for the text, which a ring line no longer crosses: the boxes are as wide as the widest name.
    EXPECT_GE(upwards.width(), QFontMetrics(ring.font()).horizontalAdvance("Antenna D"));

    // The bands now follow one another to the right instead of upwards, so the boxes lie side by
    // side and span less height.
    ring.setDisplayRotation(90);
    const QRect rightwards = boxes();
    EXPECT_GT(rightwards.center().x(), 400);
    EXPECT_NEAR(rightwards.center().y(), 300, 3);
    // Upright: the text does not turn with the ring.
    EXPECT_LT(rightwards.height(), upwards.height());
}

TEST_F(AntennaArray, ConnectingTakesOverTheStateOfTheArray)
{
    // Sector 5, element 2 is port 5 + 8 * 2 = 21, whose label is the third, "High". The window
    // sends the amplifier setting and the port back to the array after it has read them.
    array.status.insert({{"current_sector", "5"}, {"current_element", "2"}, {"amplifier", "1"}});
    EXPECT_EQ(connectArray(), QStringList({"/autorotate.cgi?automode=0", "/status.xml", "/amplifier.cgi?amp=1",
                                           "/status.xml", selection(5, 2, 1), "/status.xml"}));
    EXPECT_EQ(portCount(), 24);
    EXPECT_TRUE(port(21)->isChecked());
    EXPECT_EQ(port(21)->text(), "High");
    EXPECT_EQ(litBand(), qMakePair(5, 3));
    // With the amplifier on for all sectors, the boxes of the single sectors are checked and
    // locked.
    EXPECT_TRUE(control("preamp_7")->isChecked() && !control("preamp_7")->isEnabled());
    EXPECT_EQ(control("buttonConnect")->text(), "Disconnect");
    EXPECT_EQ(control<QComboBox>("comboAntennaConfig")->currentText(), "8, 3");
    EXPECT_FALSE(control<QComboBox>("comboAntennaConfig")->isVisible());

    // Eleven notches of 5 degrees make 55. Each of the 8 sectors covers 45 degrees, so sector 8
    // starts at 7 * 45 + 55 = 370, shown as 10, and a rotation of -30 puts sector 1 at 330.
    turnWheel(ring(), {}, 120 * 11);
    EXPECT_EQ(control<QSlider>("sliderDisplayRotation")->value(), 55);
    EXPECT_EQ(control<QWidget>("groupAntenna")->findChildren<QLabel *>().last()->text(), "Sector 8 (10°)");
    control<QSlider>("sliderDisplayRotation")->setValue(-30);
    EXPECT_EQ(ring()->displayRotation(), -30);
    EXPECT_EQ(control<QWidget>("groupAntenna")->findChildren<QLabel *>().first()->text(), "Sector 1 (330°)");
}

TEST_F(AntennaArray, AnActivePortThatTheArrayLacksIsNeitherShownNorSelected)
{
    // Element 2^29 of 8 sectors is port 2^32 + 3, which is port 3 in 32 bits.
    array.status.insert({{"current_sector", "3"}, {"current_element", "536870912"}});
    // connectArray() would wait in vain here, as no segment is ever lit.
    pressConnect();
    ASSERT_TRUE(eventually([&] { return portCount() > 0; }));
    EXPECT_EQ(commands(), QStringList{"/autorotate.cgi?automode=0"});
    EXPECT_FALSE(port(3)->isChecked());
    EXPECT_LT(ring()->getCurrentSegment(), 0);
}

TEST_F(AntennaArray, SaysHowToConnectWhereTheAntennasWillBeShown)
{
    auto *hint = child<QLabel>(control<QWidget>("displayWidget"), "emptyHint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "Connect to an antenna array to see its antennas here: Scan Network or enter its IP "
                            "Address, then Connect.");
    EXPECT_EQ(hint->geometry(), control<QWidget>("displayWidget")->rect());
    connectArray();
    EXPECT_TRUE(eventually([&] { return !hint->isVisible(); }));
    EXPECT_TRUE(ring()->isVisible());
}

TEST_F(AntennaArray, ClicksAndArrowKeysSelectPortsButNeverADisabledOne)
{
    connectArray();
    // Port 10 is disabled, so the first click sends nothing and only the second shows up in the
    // commands.
    click(port(10));
    click(port(9));
    EXPECT_EQ(commands(), QStringList{selection(1, 1)});
    EXPECT_EQ(litBand(), qMakePair(1, 2));

    // Starts at sector 1, element 1. Down passes over the disabled port in sector 2 and lands in
    // sector 3; the first Right passes over it from element 0 to 2, and the second wraps to 0. The
    // last Up wraps from sector 0 to 7.
    const struct
    {
        Qt::Key key;
        int sector;
        int element;
    } moves[] = {
        {Qt::Key_Down, 3, 1},  {Qt::Key_Left, 3, 0}, {Qt::Key_Up, 2, 0}, {Qt::Key_Right, 2, 2},
        {Qt::Key_Right, 2, 0}, {Qt::Key_Up, 1, 0},   {Qt::Key_Up, 0, 0}, {Qt::Key_Up, 7, 0},
    };
    port(9)->setFocus();
    for (const auto &move : moves) {
        // The focus moves along with the selection, so the key goes to whichever button has it
        // now.
        QTest::keyClick(window->focusWidget(), move.key);
        EXPECT_EQ(commands(), QStringList{selection(move.sector, move.element)});
        EXPECT_EQ(litBand(), qMakePair(move.sector, move.element + 1));
    }
}

// A selection that the array did not take left the chosen port shown, while the array measured through another.
TEST_F(AntennaArray, ShowsThePortThatTheArrayHasWhereItDidNotTakeTheOneChosen)
{
    connectArray();
    // The array stays on its first port, and answers every other selection with an error.
    array.beforeAnswering = [this](const QString &request) {
        // The first port is still accepted, so the window can return to it. The status is put back
        // before the error goes out, so that the queries that follow, answered with 200, report
        // port 0.
        const bool refuses = request.startsWith("/select") && request != selection(0, 0);
        if (refuses)
            array.status.insert({{"current_sector", "0"}, {"current_element", "0"}});
        array.httpStatus = refuses ? 500 : 200;
    };
    const auto refusalBoxes = [this] { return window->findChildren<QMessageBox *>(); };
    // The message counts sectors from 1: port 9 is sector 1, element 1, and is named "Mid" of
    // sector 2.
    const auto refused = [](const char *port, int sector) {
        return QString("The antenna array did not select the port %1 of sector %2, or did not say so in time: the "
                       "port shown is the one that the array reports.")
            .arg(port)
            .arg(sector);
    };

    click(port(9));
    ASSERT_TRUE(eventually([&] { return !refusalBoxes().isEmpty() && port(0)->isChecked(); }));
    EXPECT_EQ(refusalBoxes().first()->windowTitle(), "Port Not Selected");
    EXPECT_EQ(refusalBoxes().first()->text(), refused("Mid", 2));
    EXPECT_FALSE(refusalBoxes().first()->isModal());
    EXPECT_EQ(litBand(), qMakePair(0, 1));

    // Another refusal takes the same box.
    click(port(17));
    ASSERT_TRUE(eventually([&] { return refusalBoxes().first()->text() == refused("High", 2); }));
    EXPECT_TRUE(eventually([&] { return port(0)->isChecked(); }));
    EXPECT_EQ(refusalBoxes().size(), 1);

    // A selection that the array takes says nothing.
    refusalBoxes().first()->close();
    // Without the hook, the HTTP status would stay as the last request left it, so both are reset.
    // settle() then drops the requests of the refusals.
    array.beforeAnswering = nullptr;
    array.httpStatus = 200;
    settle();
    click(port(9));
    EXPECT_EQ(commands(), QStringList{selection(1, 1)});
    EXPECT_TRUE(port(9)->isChecked());
    EXPECT_TRUE(eventually([&] { return refusalBoxes().isEmpty(); }));
}

TEST_F(AntennaArray, RotatesInFourOrdersAndPassesOverADisabledPort)
{
    connectArray();
    control<QSpinBox>("editRotationSpeed")->setValue(20);
    // With 8 sectors and port 10 disabled, mode 0 goes round the sectors of one element: 14, 15,
    // 8, 9, 11. Mode 1 goes round the elements of one sector, 2, 18, 2. Mode 2 runs through the
    // sectors and on into the next element, 22, 23, 0. Mode 3 runs through the elements and on
    // into the next sector, 9, 17, 2, 18, 3, and in reverse 8, 0, 23, 15.
    const struct
    {
        int mode;
        bool reverse;
        int start;
        QList<int> ports;
    } cases[] = {
        {0, false, 14, {15, 8, 9, 11}}, {1, false, 2, {18, 2, 18}}, {2, false, 22, {23, 0, 1}},
        {3, false, 9, {17, 2, 18, 3}},  {3, true, 8, {0, 23, 15}},
    };
    for (const auto &c : cases) {
        click(port(c.start));
        settle();
        control<QComboBox>("comboRotationMode")->setCurrentIndex(c.mode);
        control("checkReverseRotation")->setChecked(c.reverse);

        // The first answer takes longer than several ticks.
        QList<int> lit;
        array.beforeAnswering = [&](const QString &request) {
            if (!request.startsWith("/select"))
                return;
            ZWait::pause(lit.isEmpty() ? 70 : 0);
            // Turns the lit band back into a port number. The ring must show the new port before
            // the array has answered.
            lit.append(litBand().first + 8 * (litBand().second - 1));
            // Unchecks the box during the last expected request, so that no further tick can
            // select another port.
            control("checkRotation")->setChecked(lit.size() < c.ports.size());
        };
        press("checkRotation");
        ASSERT_TRUE(eventually([&] { return !control("checkRotation")->isChecked(); }));
        // The hook refers to variables of this pass and must go before they do.
        array.beforeAnswering = nullptr;

        QStringList expected;
        for (const int number : c.ports)
            expected.append(selection(number % 8, number / 8));
        EXPECT_EQ(commands(), expected);
        EXPECT_EQ(lit, c.ports);
    }
}

TEST_F(AntennaArray, TheChopperModeLocksTheControlsAndEndsWhereTheArrayHasStopped)
{
    connectArray();
    press("checkRotation");
    press("checkChopperMode");
    EXPECT_FALSE(control("checkRotation")->isChecked() || control("checkRotation")->isEnabled());
    EXPECT_FALSE(port(0)->isEnabled());
    EXPECT_TRUE(eventually([&] { return litBand().second == 3; }));
    EXPECT_EQ(commands(), QStringList{"/autorotate.cgi?automode=1"});

    // The second time, the port's button is checked already.
    for (const char *sector : {"6", "6"}) {
        // Lets the array come to rest in sector 6 when the mode ends, although port 0 was selected
        // before.
        array.beforeAnswering = [&](const QString &request) {
            if (request.endsWith("automode=0"))
                array.status["current_sector"] = sector;
        };
        // Changes nothing in the first pass, where the mode is on already. In the second it
        // switches the mode on again, so that the press ends it in both.
        control("checkChopperMode")->setChecked(true);
        press("checkChopperMode");
        EXPECT_TRUE(eventually([&] { return litBand() == qMakePair(6, 1); }));
        EXPECT_TRUE(port(6)->isChecked() && port(6)->isEnabled());
        settle();
    }
    array.beforeAnswering = nullptr;
}

TEST_F(AntennaArray, ThePreamplifierFollowsTheSectorUnlessItIsOnForAll)
{
    connectArray();
    // Sector 0 is active, so the setting for sector 3 is only remembered. It goes out with the
    // selection of port 3, and the second press, now in the active sector, is sent at once.
    press("preamp_3");
    EXPECT_EQ(commands(), QStringList());
    click(port(3));
    press("preamp_3");
    EXPECT_EQ(commands(), QStringList({selection(3, 0, 1), "/amplifier.cgi?amp=0"}));
    press("checkPreamp");
    click(port(4));
    // Sector 4 has no setting of its own, so the amplifier goes off when it is no longer on for
    // all.
    press("checkPreamp");
    EXPECT_EQ(commands(), QStringList({"/amplifier.cgi?amp=1", selection(4, 0, 1), "/amplifier.cgi?amp=0"}));

    // The array reports the amplifier as off whatever it is told, and the window must follow the
    // report, not the click.
    array.beforeAnswering = [&](const QString &) { array.status["amplifier"] = "0"; };
    press("checkPreamp");
    EXPECT_EQ(commands(), QStringList{"/amplifier.cgi?amp=1"});
    EXPECT_FALSE(control("checkPreamp")->isChecked());
    EXPECT_TRUE(control("preamp_3")->isEnabled() && !control("preamp_3")->isChecked());
}

TEST_F(AntennaArray, DisconnectingOrClosingDuringASlowReplyStillSwitchesTheArrayOff)
{
    int sector = 0;
    for (const char *button : {"buttonConnect", "buttonClose"}) {
        connectArray();
        press("checkPreamp");
        settle();

        QStringList whileWaiting;
        duringNextSelection([&] {
            press(button);
            ZWait::pause(50);
            // Asks the array directly: settle() would wait for the very answer that is being held
            // back here. Until that answer, the window stays open and sends nothing more.
            whileWaiting = array.takeRequests();
            EXPECT_TRUE(window->isVisible());
        });
        click(port(++sector));
        ASSERT_TRUE(eventually([&] { return array.status["amplifier"] == "0"; }));
        EXPECT_EQ(whileWaiting, QStringList{selection(sector, 0, 1)});
        EXPECT_EQ(portCount(), 0);
        EXPECT_EQ(control("buttonConnect")->text(), "Connect");
    }
    EXPECT_TRUE(eventually([&] { return !window->isVisible(); }));
}

TEST_F(AntennaArray, SurvivesARebuildAndItsOwnDeletionDuringASlowReply)
{
    open({"--show-all-sekvor-configurations", "--enable-disabled-sekvor-ports"});
    connectArray();
    EXPECT_EQ(port(10)->text(), "Mid *");
    // The key chooses the configuration with 8 sectors and 2 elements, which replaces the port
    // buttons while the selection of port 10 is under way. Port 10 exists among the 16 new ones
    // too and must be checked there.
    duringNextSelection([&] { QTest::keyClick(control<QComboBox>("comboAntennaConfig"), Qt::Key_Up); });
    click(port(10));
    ASSERT_TRUE(eventually([&] { return portCount() == 16 && port(10)->isChecked(); }));
    settle();

    // From here on there is no window, so nothing may look up a control any more.
    duringNextSelection([&] { window.reset(); });
    click(port(1));
    EXPECT_TRUE(eventually([&] { return !window; }));
}

TEST_F(AntennaArray, DoesNotTrustTheStatus)
{
    // No elements at all and 5000 ports are both refused with the same message, and the controls
    // stay locked.
    for (const auto &[sectors, elements] : {std::pair("8", "0"), {"1000", "5"}}) {
        array.status.insert({{"sectors", sectors}, {"elements", elements}});
        ModalResponder user;
        user.clicks();
        pressConnect();
        ASSERT_TRUE(eventually([&] { return user.isDone(); }));
        EXPECT_EQ(user.boxes().last().title, "Empty Config");
        EXPECT_FALSE(control<QWidget>("groupControls")->isEnabled());
        press("buttonConnect");
    }

    array.status.insert({{"sectors", "8"}, {"elements", "3"}, {"model", "<img src=x>"}});
    connectArray();
    // The size and the port turn invalid after the connection is made. The presses below have no
    // expectations of their own; the window has to get through them and still open its information
    // box.
    array.status.insert({{"sectors", "0"}, {"current_sector", "-3"}});
    press("checkPreamp");
    press("buttonGetPort");
    press("checkPreamp");
    press("preamp_1");
    ModalResponder user;
    user.clicks(QMessageBox::Close);
    press("buttonInfo");
    ASSERT_TRUE(eventually([&] { return user.isDone(); }));
    EXPECT_TRUE(user.boxes().last().text.contains("Model:</td><td align='left'>&lt;img src=x&gt;</td>"));
}

TEST_F(AntennaArray, WithoutAnArrayItOffersADemoThatSendsNothing)
{
    ModalResponder user;
    // None of these is taken as the address of an array, not even one with a leading space or a
    // leading zero. The question comes up within the press itself, so there is nothing to wait
    // for.
    for (const char *text : {"", "array.example", "127.0.0.1", " 192.0.2.7", "192.0.02.7"}) {
        user.clicks(QMessageBox::No);
        pressConnect(text);
        EXPECT_TRUE(user.isDone()) << text;
        press("buttonConnect");
    }
    user.clicks(QMessageBox::Yes);
    pressConnect(" 192.0.2.7");
    ASSERT_TRUE(eventually([&] { return portCount() == 64 && port(0)->isChecked(); }));
    EXPECT_TRUE(control<QComboBox>("comboAntennaConfig")->isVisible());
    // The demo has 16 sectors, so port 37 is 5 + 16 * 2: sector 5, element 2.
    click(port(37));
    EXPECT_EQ(litBand(), qMakePair(5, 3));
    EXPECT_TRUE(eventually([&] { return window->close(); }));
    EXPECT_EQ(array.takeRequests(), QStringList());

    open();
    array.httpStatus = 500;
    user.clicks();
    pressConnect();
    ASSERT_TRUE(eventually([&] { return user.isDone(); }));
    EXPECT_EQ(user.boxes().last().title, "No Connection");
    EXPECT_EQ(portCount(), 0);
}

TEST_F(AntennaArray, TheDemoStaysOnTheScreenAndScrollsToEveryPort)
{
    ModalResponder user;
    user.clicks(QMessageBox::Yes);
    pressConnect("");
    ASSERT_TRUE(eventually([&] { return portCount() == 64 && port(0)->isChecked(); }));
    // The test screen is 600 pixels tall, less than the ring of 16 sectors needs.
    const QRect screen = window->screen()->availableGeometry();
    const auto withinHeight = [&](const QRect &area) {
        return area.top() >= screen.top() && area.bottom() <= screen.bottom();
    };
    // The window is fitted once the new ports have been laid out, a few turns of the event loop later.
    EXPECT_TRUE(eventually([&] { return withinHeight(window->frameGeometry()); })) << window->frameGeometry().height();

    // Up from the first sector goes round to the last, at the bottom of the list.
    port(0)->setFocus();
    QTest::keyClick(port(0), Qt::Key_Up);
    QRadioButton *last = port(15);
    ASSERT_TRUE(last->isChecked());
    // Compares the part of a widget that can be seen with its full size; if the scroll area cuts
    // off any of it, the two differ.
    const auto wholly = [](const QWidget *widget) {
        return widget->visibleRegion().boundingRect().size() == widget->size();
    };
    // The sectors scroll, but each shows all its columns.
    EXPECT_TRUE(eventually([&] { return wholly(last) && wholly(control<QCheckBox>("preamp_15")); }));
    EXPECT_TRUE(withinHeight(QRect(last->mapToGlobal(QPoint()), last->size())));
    EXPECT_TRUE(eventually([&] { return window->close(); }));
}

TEST_F(AntennaArray, OffersStyleSheetsInAFolderThatExistsWithAnEmptyName)
{
    ASSERT_TRUE(QDir("styles").removeRecursively());
    const QString styles = ZStorageLocation::findPath("styles");
    // The test means something only if the folder is really missing. The dialog must then open in
    // an existing folder above it.
    ASSERT_FALSE(QFileInfo::exists(styles));
    QString folder, name;
    ModalResponder user;
    // The folder and the name are read while the dialog is open, and it is rejected so that no
    // style sheet is loaded.
    user.operates<QFileDialog>([&](QFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        name = child<QLineEdit>(dialog, "fileNameEdit")->text();
        dialog->reject();
    });
    press("buttonStyle");
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(name, "");
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder;
    EXPECT_TRUE(styles.startsWith(folder + "/")) << folder;
}

TEST_F(AntennaArray, RemembersItsAddressesAndStyleSheet)
{
    EXPECT_TRUE(qApp->styleSheet().contains("ZSekVorControlDialog"));
    ModalResponder user;
    user.choosesFile(writeFile("plain.css", "QLabel { color: red; }")).clicks();
    press("buttonStyle");
    // A file that cannot be opened brings up a message and does not replace the style sheet
    // remembered before, as the reopened window shows below.
    window->loadStylesheet("missing.css");
    EXPECT_EQ(user.boxes().last().text, "Could not open stylesheet file missing.css: No such file or directory");

    // The address in the edit field is saved first, and the repeated one only once.
    control<QComboBox>("comboAddress")->addItems({"192.0.2.8", "192.0.2.8"});
    control<QComboBox>("comboAddress")->setEditText(Address);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ZSettings::value("SekVor/IP_Addresses").toStringList(), QStringList({Address, "192.0.2.8"}));
    EXPECT_FALSE(QFileInfo::exists("settings.ini"));

    // Cleared so that the style sheet found below can only come from the new window having loaded
    // it again.
    qApp->setStyleSheet(QString());
    open();
    EXPECT_EQ(control<QComboBox>("comboAddress")->currentText(), Address);
    EXPECT_EQ(qApp->styleSheet(), "QLabel { color: red; }");
}

TEST_F(AntennaArray, TakesOverTheSettingsOfAnOldFileBesideTheProgram)
{
    const QByteArray old = "[General]\nIP_Addresses=192.0.2.9, 192.0.2.10\nStylesheet=old.css\n";
    writeFile("settings.ini", old);
    // The fixture's window goes before the settings are cleared, so that the new one finds nothing
    // but the old file.
    window.reset();
    ZSettings::clearSettings();
    writeFile("old.css", "QLabel { color: blue; }");
    open();
    EXPECT_EQ(control<QComboBox>("comboAddress")->currentText(), "192.0.2.9");
    EXPECT_EQ(control<QComboBox>("comboAddress")->count(), 2);
    EXPECT_EQ(qApp->styleSheet(), "QLabel { color: blue; }");

    control<QComboBox>("comboAddress")->setEditText(Address);
    EXPECT_TRUE(window->close());
    // The old file is only read. The addresses, with the current one in front, and the style sheet
    // go to the application's settings.
    EXPECT_EQ(readFile("settings.ini"), old);
    EXPECT_EQ(ZSettings::value("SekVor/IP_Addresses").toStringList(),
              QStringList({Address, "192.0.2.9", "192.0.2.10"}));
    EXPECT_EQ(ZSettings::value("SekVor/Stylesheet").toString(), "old.css");
}

TEST_F(AntennaArray, SaysWhenItCouldNotSaveTheAddresses)
{
    // A folder in place of the settings file makes saving fail.
    const QString store = ZSettings::applicationSettings()->fileName();
    QFile::remove(store);
    ASSERT_TRUE(QDir().mkpath(store)); // where the file would be written
    ModalResponder user;
    user.clicks();
    control<QComboBox>("comboAddress")->setEditText(Address);
    EXPECT_TRUE(window->close());
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(user.boxes().last().title, "Addresses Not Saved");
    EXPECT_EQ(user.boxes().last().text, QString("Could not save the addresses to %1.").arg(store));
    // The folder would keep later tests from saving their settings.
    QDir(store).removeRecursively();
    ZSettings::destroy(false);
}

TEST_F(AntennaArray, ScanningListsTheArraysThatAnswer)
{
    // Outside the private network the test ends here and counts as passed, without a scan.
    if (!inPrivateNetwork())
        return;
    // Has to listen before the scan starts. The list takes the address that the answer came from,
    // not its text.
    const UdpResponder responder({{"here"}}, QHostAddress::Broadcast, ZDiscoveryManager::DISCOVERY_PORT);
    press("buttonScan");
    EXPECT_EQ(control<QComboBox>("comboAddress")->currentText(), "127.0.0.2");
}
