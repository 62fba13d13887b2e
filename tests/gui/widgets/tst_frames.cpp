/*
 * Drives the frames, bars and dialogs around the program's content as a user would, with mouse,
 * key and wheel events, and compares what they then show, report or leave unchanged. The tests
 * share no fixture, so each builds its own widget and attaches its signal spies before the step
 * whose signals it counts. Questions that block in a modal loop are answered by a ModalResponder,
 * which has to be prepared before the blocking call. One test works on the source tree instead and
 * looks up the picture paths written there in the linked resources.
 */
#include "gui/widgets/zcopyrightdialog.h"
#include "gui/widgets/zgraphicsview.h"
#include "gui/widgets/zgroupbox.h"
#include "gui/widgets/zlogowidget.h"
#include "gui/widgets/zswitchtoolbutton.h"
#include "gui/widgets/ztitlebar.h"
#include "gui/widgets/ztoolbar.h"
#include "gui/widgets/zundocontrolwidget.h"
#include "gui/widgets/zunsavedchanges.h"
#include "gui/widgets/zwidgetutil.h"
#include "tests/support/modalresponder.h"
#include "tests/support/urlcatcher.h"
#include "tests/support/widgettest.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDirIterator>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

#include <functional>

TEST(UndoPanel, StepsThroughTheBoundStackAndEmptiesIt)
{
    QUndoStack stack;
    QObject other;
    ZUndoControlWidget panel;
    const QSignalSpy enabling(&panel, &ZControllerWidget::changeEnabled);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(panel.icon().pixmap(32).toImage().pixelColor(5, 5), QColor(Qt::gray));
    EXPECT_FALSE(panel.canControl(&other));
    ASSERT_TRUE(panel.setTarget(&stack));
    EXPECT_FALSE(panel.setTarget(&other));
    EXPECT_EQ(panel.target(), &stack);

    // The stack owns the pushed commands, so nothing here deletes them.
    for (const char *text : {"first", "second", "third"})
        stack.push(new QUndoCommand(text));
    showActive(&panel);
    auto *view = child<QUndoView>(&panel, "listView");
    // Row 0 of an undo view stands for the state before any command, so row 1 is the state just
    // after "first". Clicking it undoes "third" and "second" in one go, which leaves "first" as
    // the next command to undo.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(stack.undoText(), "first");
    click(child(&panel, "buttonCleanStack"));
    EXPECT_EQ(stack.count(), 0);

    EXPECT_TRUE(panel.setTarget(nullptr));
    EXPECT_FALSE(panel.isEnabled());
    // One change comes from binding the stack and one from releasing it. The refused target in
    // between must not add a third.
    EXPECT_EQ(enabling.size(), 2);
}

TEST(Titlebar, ClosesItsContainerOrOnlySaysSo)
{
    // The "%2" in the title has to survive when the subtitle is joined on. A chain of QString::arg
    // calls could take it for a placeholder.
    const std::unique_ptr<QFrame> container(ZTitlebar::createContainer(new QWidget, "Waterfall %2"));
    auto *bar = container->findChild<ZTitlebar *>();
    bar->setSubTitle("Live");
    EXPECT_EQ(bar->fullTitle(), "Waterfall %2 - Live");
    container->show();
    click(child(bar, "buttonClose"));
    EXPECT_FALSE(container->isVisible());

    container->show();
    // Without a widget to close, the button just emits its signal and the container stays visible.
    bar->setWidget(nullptr);
    const QSignalSpy closes(bar, &ZTitlebar::closeButtonClicked);
    const QSignalSpy activations(bar, &ZTitlebar::activated);
    click(child(bar, "buttonClose"));
    // The spies see three clicks: on the close button, with the right button, and the plain click
    // on the bar. One activation is expected from all of them together.
    QTest::mouseClick(bar, Qt::RightButton);
    click(bar);
    EXPECT_TRUE(container->isVisible());
    EXPECT_EQ(closes.size(), 1);
    EXPECT_EQ(activations.size(), 1);
}

TEST(Titlebar, ShortensATitleThatDoesNotFitAndStillNamesItAll)
{
    const QString title = "Spectrum - Downlink (925 MHz - 960 MHz) - 12345 (HF V4 analyser in the van)";
    const std::unique_ptr<QFrame> container(ZTitlebar::createContainer(new QWidget, "Spectrum"));
    auto *bar = container->findChild<ZTitlebar *>();
    bar->setSubTitle("Downlink (925 MHz - 960 MHz) - 12345 (HF V4 analyser in the van)");
    const auto *label = child<QLabel>(bar, "labelTitle");
    // Measures the text that the label holds at the moment of the call, so the same check still
    // works after a resize has changed it.
    const auto fitsItsLabel = [label] {
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
    };

    container->resize(220, 200);
    showActive(container.get());
    // The title does not make the pane any wider than the room it is given.
    EXPECT_LT(container->minimumSizeHint().width(), label->fontMetrics().horizontalAdvance(title));
    // A layout would widen the window to its minimum size, so an unchanged 220 shows that the long
    // title did not push it.
    EXPECT_EQ(container->width(), 220);
    EXPECT_TRUE(fitsItsLabel()) << label->text().toStdString();
    EXPECT_TRUE(label->text().startsWith("Spectrum")) << label->text().toStdString();
    EXPECT_EQ(bar->fullTitle(), title);
    // The tooltip carries the full title while the label is shortened. Once the label has room for
    // it, the tooltip must be empty again.
    EXPECT_EQ(label->toolTip(), title);

    // The extra 100 pixels leave room for whatever else the bar holds beside the label.
    container->resize(label->fontMetrics().horizontalAdvance(title) + 100, 200);
    // The label follows the resize through layout and resize events, so the test waits for the
    // full text rather than reading it at once.
    EXPECT_TRUE(eventually([&] { return label->text() == title; }));
    EXPECT_EQ(label->toolTip(), "");
    bar->setSubTitle("Live");
    EXPECT_EQ(label->text(), "Spectrum - Live");
}

TEST(Titlebar, ADocksBarKeepsItsIconAndFollowsTheLanguage)
{
    QDockWidget dock("Level");
    auto *bar = new ZDockWidgetTitlebar(&dock);
    dock.setTitleBarWidget(bar);
    bar->setIcon(QIcon(":/icons/32x32/add.png"));
    EXPECT_EQ(bar->fullTitle(), "Level");

    // The new title stands for a translated one. The event goes to the dock, not to the bar, so
    // the bar has to pick the title up from there, and the icon set earlier must still be in place
    // afterwards.
    dock.setWindowTitle("Pegel");
    sendLanguageChange(&dock);
    EXPECT_EQ(bar->fullTitle(), "Pegel");
    EXPECT_EQ(child<QLabel>(bar, "labelIcon")->pixmap(Qt::ReturnByValue).size(), QSize(25, 25));
}

TEST(ToolBar, ItsMenuShowsAndChangesTheMainWindowsSettings)
{
    QMainWindow window;
    auto *bar = new ZToolBar(&window);
    window.addToolBar(bar);
    // No size entry is ticked at 20x20, which is why the first list of checked entries has just an
    // area and a style. The later switch to 48x48 adds a third.
    window.setIconSize(QSize(20, 20));
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // Asks for the context menu anew on each call, so the lists reflect the settings of that
    // moment. The texts keep the order in which the menu holds its actions, and the comparisons
    // below depend on that order.
    const auto entries = [bar](const std::function<bool(QAction *)> &wanted) {
        QStringList texts;
        for (QAction *action : bar->contextMenu()->findChildren<QAction *>()) {
            if (wanted(action))
                texts << action->text();
        }
        return texts;
    };
    EXPECT_EQ(entries(&QAction::isChecked), (QStringList{"Top", "Icons Only"}));
    // Left and Right are the two areas missing from the allowed ones.
    EXPECT_EQ(entries(std::not_fn(&QAction::isEnabled)), (QStringList{"Left", "Right"}));

    const QStringList choices = {"Bottom", "Text Only", "Huge (48x48)"};
    // The search is recursive and starts at the bar, so it reaches the menu's actions as
    // descendants of the bar. Triggering them must change the main window itself, which is checked
    // before the menu is read again.
    for (QAction *action : bar->findChildren<QAction *>()) {
        if (choices.contains(action->text()))
            action->trigger();
    }
    EXPECT_EQ(window.toolBarArea(bar), Qt::BottomToolBarArea);
    EXPECT_EQ(window.iconSize(), QSize(48, 48));
    EXPECT_EQ(entries(&QAction::isChecked), choices);
}

TEST(GroupBoxes, TheHidableOneLeavesPopupsClosed)
{
    ZHidableGroupBox box;
    box.setCheckable(true);
    auto *combo = new QComboBox(&box);
    // Asking for the view makes the combo box create its popup, a window of its own that is still
    // a descendant of the group box. Showing all descendants again without exception would open
    // it.
    const QWidget *popup = combo->view()->window();
    box.show();
    // A group box made checkable starts out checked, so the first Space unchecks it and hides the
    // content, and the second brings it back.
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(combo->isVisible());
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_FALSE(popup->isVisible());
}

TEST(GroupBoxes, TheImageStandsInTheTopRightCorner)
{
    QImage sign(16, 16, QImage::Format_RGB32);
    sign.fill(Qt::red);
    ZGroupBox box;
    box.resize(200, 80);
    box.setImage(sign);
    const QImage shown = box.grab().toImage();
    // The 16 pixel wide image in a 200 pixel wide box covers columns 184 to 199. Column 184 is its
    // left edge and 183 the last one outside it.
    EXPECT_EQ(shown.pixelColor(184, 0), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(183, 0), QColor(Qt::red));
}

TEST(GraphicsView, FitsItsSceneOrZoomsOutNoFurtherThanAllOfIt)
{
    QGraphicsScene scene;
    ZGraphicsView view;
    view.setScene(&scene);
    view.resize(406, 306);
    showActive(&view);
    // The scene takes the size of the view less 6 pixels each way: 406 x 306 becomes 400 x 300.
    EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 400, 300));

    // Zooming is enabled for the horizontal direction alone, so m22 has to stay 1 below.
    view.setSceneZoomEnabled(true, false);
    // Each full notch zooms by 1.2, and the event with delta 0 must not count: 1.2 * 1.2 = 1.44.
    for (const int delta : {120, 0, 120})
        turnWheel(view.viewport(), {}, delta);
    EXPECT_NEAR(view.transform().m11(), 1.44, 1e-6);
    EXPECT_EQ(view.transform().m22(), 1);
    // Five notches out would give 1.44 / 1.2^5, about 0.58. The zoom stops earlier, where the
    // scene's 400 units fill the view's 406 pixels, at 1.015.
    for (int i = 0; i < 5; ++i)
        turnWheel(view.viewport(), {}, -120);
    EXPECT_DOUBLE_EQ(view.transform().m11(), 406.0 / 400);
}

TEST(SwitchToolButton, AlternatesAndCountsTheTimeUntilRelease)
{
    QAction record("Record");
    QAction stop("Stop");
    ZSwitchToolButton button;
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    button.setPressAction(&record);
    button.setReleaseAction(&stop);
    button.setCurrentAction(&record);
    // "Z" counts milliseconds, so the text changes almost at once and the wait below stays short.
    button.setPressedDurationFormat("Z");
    EXPECT_TRUE(record.isEnabled());
    EXPECT_FALSE(stop.isEnabled());

    click(&button);
    EXPECT_FALSE(record.isEnabled());
    const QString first = button.text();
    EXPECT_TRUE(first.startsWith("Stop ["));
    EXPECT_TRUE(eventually([&] { return button.text() != first; }));

    // The action is triggered directly, not through the button, and the button still has to switch
    // back and drop the duration.
    stop.trigger();
    EXPECT_EQ(button.text(), "Record");
}

TEST(SwitchToolButton, FormatsDurations)
{
    EXPECT_EQ(ZSwitchToolButton::formatDuration("HH:MM:SS", 3'723'000), "01:02:03");
    // Without an hours field the hours go into the minutes: 7505 s are 125 min and 5 s. A single
    // letter adds no leading zero.
    EXPECT_EQ(ZSwitchToolButton::formatDuration("M:S", 7'505'000), "125:5");
    // The same holds for seconds when there are no minutes: 61 005 ms give 61.005.
    EXPECT_EQ(ZSwitchToolButton::formatDuration("SS.ZZZ", 61'005), "61.005");
}

TEST(AboutDialog, KeepsItsTextsOverALanguageChange)
{
    QCoreApplication::setApplicationVersion("1.2");
    ZCopyrightDialog dialog;
    dialog.setRelease("Yesterday");
    sendLanguageChange(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "Zorvane AG TRQ - 1.2");
    EXPECT_EQ(child<QLabel>(&dialog, "basedOn")->text(), "Based on Qt " QT_VERSION_STR);
    EXPECT_EQ(child<QLabel>(&dialog, "releaseDate")->text(), "Yesterday");
}

TEST(AboutDialog, ShowsPlainAndRichLicences)
{
    ZCopyrightDialog dialog;
    const auto *licence = child<QTextEdit>(&dialog, "license");
    // The explicit length of 5 keeps the zero byte and the "c" behind it in the file. The text
    // shown must end before that byte.
    dialog.loadLicenseText(writeFile("plain", QByteArray("a\nb\0c", 5)));
    EXPECT_EQ(licence->toPlainText(), "a\nb");
    dialog.loadLicenseText(writeFile("rich", "<p>\xc3\xa4</p>"));
    // A file that cannot be found leaves the licence loaded before it on display.
    dialog.loadLicenseText("missing");
    EXPECT_EQ(licence->toPlainText(), "ä");
}

TEST(LogoWidget, OpensItsLinkAndShowsTheLogoOnlyForTheMaker)
{
    UrlCatcher browser("https");
    ZLogoWidget logo;
    logo.setLinkTarget(QString("https://zorvane.example/support"));
    EXPECT_FALSE(logo.pixmap(Qt::ReturnByValue).isNull());
    QTest::mouseClick(&logo, Qt::RightButton);
    click(&logo);
    logo.setLinkTarget(QUrl());
    click(&logo);
    EXPECT_TRUE(logo.pixmap(Qt::ReturnByValue).isNull());
    // Of the three clicks one may open a link: the right click and the click after the link was
    // emptied must not.
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl("https://zorvane.example/support")});
}

TEST(Resources, EveryPictureThatTheLibrariesNameExists)
{
    // Using a class of the library makes the linker take it in, and the pictures are looked up in
    // the resources linked into this program.
    const ZLogoWidget keepsTheLibraryLinked;
    // Finds resource paths both in quotes, as in C++ sources, and between tags, as in .ui files.
    // The first capture is the path without these delimiters.
    const QRegularExpression picturePath(R"([">](:[\w/.-]+\.png)["<])");
    int found = 0;
    for (const char *folder : {"data", "graphics", "gui"}) {
        QDirIterator sources(TestEnvironment::sourcePath(folder), {"*.h", "*.cpp", "*.ui"}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            auto matches = picturePath.globalMatch(QString::fromUtf8(readFile(sources.next())));
            for (; matches.hasNext(); ++found) {
                const QString path = matches.next().captured(1);
                EXPECT_FALSE(QImage(path).isNull()) << path << " in " << sources.fileName();
            }
        }
    }
    // Without this the test would also pass if the folders were not found or the pattern matched
    // nothing.
    EXPECT_GT(found, 0);
}

TEST(UnsavedChanges, EnterKeepsTheEditsAndEscapeOrClosingCancels)
{
    using Answer = ZUnsavedChanges::Answer;
    const QMessageBox::StandardButtons buttonSets[] = {
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
    };
    // The key is captured by value because the returned function runs later, inside the message
    // box's event loop.
    const auto pressing = [](Qt::Key key) { return [key](QMessageBox *box) { QTest::keyClick(box, key); }; };
    const auto clicking = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox *box) { QTest::mouseClick(box->button(button), Qt::LeftButton); };
    };
    for (const QMessageBox::StandardButtons buttons : buttonSets) {
        // The set with Yes and No has no Discard button, there No gives up the changes.
        const QMessageBox::StandardButton discard =
            buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Discard;
        const struct
        {
            std::function<void(QMessageBox *)> answer;
            Answer expected;
        } cases[] = {
            {pressing(Qt::Key_Return), Answer::Save},
            {pressing(Qt::Key_Escape), Answer::Cancel},
            {[](QMessageBox *box) { box->close(); }, Answer::Cancel},
            {clicking(discard), Answer::Discard},
            {clicking(QMessageBox::Cancel), Answer::Cancel},
        };
        for (const auto &c : cases) {
            // A new responder for each case keeps an unused answer from reaching the next box.
            ModalResponder user;
            user.operates<QMessageBox>(c.answer);
            EXPECT_EQ(ZUnsavedChanges::ask(nullptr, "Save?", "Changed", buttons), c.expected) << int(buttons);
            EXPECT_TRUE(user.isDone());
        }
    }
}

TEST(EscapeClosing, ClosesTheWindowOnlyWithAKeyThatNothingInItHasUsed)
{
    class Window : public QWidget
    {
    public:
        // Lets the test play a window that declines to close, such as one with unsaved edits.
        bool refuse = false;

    protected:
        void closeEvent(QCloseEvent *event) override { event->setAccepted(!refuse); }
    };

    Window window;
    auto *table = new QTableWidget(1, 1, &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(table);
    closeOnEscape(&window);
    showActive(&window);

    // An open cell editor takes the key to give up its edit.
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_F2);
    // The following keys go to whichever widget has the focus, so the test stops here if no editor
    // has taken it from the table.
    ASSERT_TRUE(eventually([&] { return QApplication::focusWidget() != table; }));
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    // The cell never had an item, and one would exist now if the typed text had been committed.
    EXPECT_EQ(table->item(0, 0), nullptr);

    // Escape asks the window to close rather than hiding it, so a refused close event keeps it
    // open.
    window.refuse = true;
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(table, Qt::Key_Escape, Qt::ShiftModifier);
    window.refuse = false;
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
