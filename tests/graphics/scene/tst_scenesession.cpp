/*
 * Checks what a scene writes to and reads from files: its session, style properties, screenshots
 * and printed pages. Session tests save through savedSession() and read back through restore(), or
 * feed restore() a handwritten INI text to cover partial and damaged settings. Export tests queue
 * the user's answers in a ModalResponder before the call that opens the dialogs, in the order in
 * which they appear, and then examine the resulting file and the message boxes. The files have
 * relative names that several tests reuse.
 */
#include "tests/graphics/scene/plainscene.h"
#include "tests/support/modalresponder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

#include <gmock/gmock.h>

namespace {

/// QSettings shares what it has parsed for a file name, so a copy is read as another process would read it.
QString savedSession(ZGraphicsScene &scene)
{
    QSettings settings("saved.ini", QSettings::IniFormat);
    // Removes the keys of an earlier save, which would otherwise turn up among those of this
    // scene.
    settings.clear();
    scene.saveSession(&settings);
    // The object is still alive, so its values have to be forced to disk before the file is read
    // back.
    settings.sync();
    return writeFile("restored.ini", readFile("saved.ini"));
}

void restore(ZGraphicsScene &scene, const QString &fileName)
{
    QSettings settings(fileName, QSettings::IniFormat);
    scene.restoreSession(&settings);
}

} // namespace

TEST(SceneSession, WritesOneArrayForEachClass)
{
    PlainScene scene;
    scene.registerSessionProperty("ZGraphicsRasterWidget", "visibleAxes");
    scene.registerSessionProperty("ZGraphicsRasterWidget", "objectName");
    // No object of this class exists in the scene, so no array may appear for it, not even its
    // size.
    scene.registerSessionProperty("Absent", "colour");
    // Nothing is registered for this item's class, so it leaves no keys either.
    scene.addItem(new ZGraphicsWidget);
    auto *topmost = new PlainGraph;
    topmost->setObjectName("topmost");
    // Added last, this graph lies above the scene's own one and takes index 1, which leaves index
    // 2 to the other.
    scene.addItem(topmost);

    const QSettings settings(savedSession(scene), QSettings::IniFormat);

    EXPECT_EQ(scene.sessionProperties().value("ZGraphicsRasterWidget"), QStringList({"visibleAxes", "objectName"}));
    // The eight scene properties are stored although this test registers none of them. Arrays of
    // QSettings count from 1 and keep their length under "size".
    EXPECT_THAT(settings.allKeys(),
                testing::UnorderedElementsAre(
                    "ZGraphicsScene/size", "ZGraphicsScene/1/reference", "ZGraphicsScene/1/dynamic",
                    "ZGraphicsScene/1/noise", "ZGraphicsScene/1/autoAdjustLevel", "ZGraphicsScene/1/sessionData",
                    "ZGraphicsScene/1/measureUnitId", "ZGraphicsScene/1/unitScaleId", "ZGraphicsScene/1/freqLogScaling",
                    "ZGraphicsRasterWidget/size", "ZGraphicsRasterWidget/1/visibleAxes",
                    "ZGraphicsRasterWidget/1/objectName", "ZGraphicsRasterWidget/2/visibleAxes",
                    "ZGraphicsRasterWidget/2/objectName"));
    EXPECT_EQ(settings.value("ZGraphicsRasterWidget/1/objectName").toString(), "topmost");
}

TEST(SceneSession, ComesBackAndOutlivesTheBindingsOfTheSameUnit)
{
    PlainScene saved;
    saved.setReference(-95.5);
    saved.setDynamic(70);
    saved.setNoise(-110);
    saved.setAutoAdjustLevel(true);
    saved.setFrequencyScalingLogarithmic(true);
    saved.setProperty("sessionData", "host data");
    saved.graph->setRasterAxisVisible(saved.graph->frequencyAxis, false);

    ScriptedSource source;
    PlainScene scene;
    // Restored before a processor is bound, so the later binding must not replace the kept levels
    // with defaults.
    restore(scene, savedSession(saved));
    scene.setProcessor(&source.processor);

    EXPECT_EQ(scene.graph->reference(), -95.5);
    EXPECT_EQ(scene.graph->dynamic(), 70);
    EXPECT_EQ(scene.graph->noise(), -110);
    EXPECT_TRUE(scene.isAutoAdjustLevel());
    EXPECT_TRUE(scene.isFrequencyScalingLogarithmic());
    EXPECT_EQ(scene.property("sessionData").toString(), "host data");
    EXPECT_THAT(scene.graph->rasterAxes(false), testing::ElementsAre(scene.graph->frequencyAxis));

    ScriptedSource other;
    // Unbinding and binding another source of the same unit must keep the levels as well.
    scene.setProcessor(nullptr);
    scene.setProcessor(&other.processor);
    EXPECT_EQ(scene.reference(), -95.5);
    EXPECT_EQ(scene.dynamic(), 70);
}

TEST(SceneSession, RestoresTheLevelsOfABoundSceneUnderTheirOwnUnit)
{
    ScriptedSource source;
    PlainScene scene;
    scene.setProcessor(&source.processor);
    scene.setMeasureUnitById(ZUnit::VoltPerMetre);
    scene.setAutoAdjustLevel(true);

    // The levels have to arrive as -90 and -100 in the kept unit, not be reset or converted by the
    // change from volts per metre. The only scene takes entry 1, so the 5 of entry 2 is ignored
    // and the dynamic, absent from entry 1, reads 170. An invalid value leaves automatic
    // adjustment as it was, switched on. The backslash is how an INI file of QSettings writes the
    // slash within a key.
    restore(scene, writeFile("old.ini", "[ZGraphicsScene]\n"
                                        "1\\reference=-90\n"
                                        "1\\noise=-100\n"
                                        "1\\measureUnitId=0\n"
                                        "1\\autoAdjustLevel=@Invalid()\n"
                                        "2\\dynamic=5\n"));

    EXPECT_EQ(scene.reference(), -90);
    EXPECT_EQ(scene.noise(), -100);
    EXPECT_EQ(scene.dynamic(), 170);
    EXPECT_TRUE(scene.isAutoAdjustLevel());

    // Switched off so that the sweep peaking at -10 has no reason to move the restored reference.
    scene.setAutoAdjustLevel(false);
    source.device.playFinished({-20, -10, -20});
    EXPECT_EQ(scene.reference(), -90);
}

// A settings file edited by hand or damaged gave the graph a window of no height, which left it blank, or a level of
// 0 for a text that is no number, without a word: such a level is not taken, and the scene says so.
TEST(SceneSession, KeepsItsOwnLevelWhereTheKeptOneGivesItsWindowNone)
{
    // A dynamic has to be a number above 0, so 0.5 passes while 0, -20 and nan do not. A reference
    // may be as low as -300 but has to be a number: "-9O" ends in a letter, and QSettings splits
    // "-90, 5" at the comma into a list, which the notice shows joined as "-90,5".
    const struct
    {
        const char *kept;
        const char *told; // Empty: taken.
    } cases[] = {
        {"1\\dynamic=0", "The dynamic kept for a graph, \"0\""},
        {"1\\dynamic=-20", "The dynamic kept for a graph, \"-20\""},
        {"1\\dynamic=nan", "The dynamic kept for a graph, \"nan\""},
        {"1\\reference=-9O", "The reference kept for a graph, \"-9O\""},
        {"1\\reference=-90, 5", "The reference kept for a graph, \"-90,5\""},
        {"1\\noise=", "The noise kept for a graph, \"\""},
        {"1\\dynamic=0.5", ""},
        {"1\\reference=-300", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept);
        PlainScene scene;
        // Values of the scene's own, so that a refused level can be told from one that fell to 0
        // or to a default.
        scene.setReference(-100);
        scene.setDynamic(80);
        scene.setNoise(-120);
        restore(scene, writeFile("kept.ini", QByteArray("[ZGraphicsScene]\n") + c.kept + "\n"));
        const QStringList told = scene.takeRestoreNotices();
        if (*c.told) {
            // Ends the whole test on a mismatch, as first() needs a list that is not empty.
            ASSERT_EQ(told.size(), 1);
            EXPECT_THAT(told.first().toStdString(), testing::HasSubstr(c.told));
            EXPECT_THAT(told.first().toStdString(), testing::HasSubstr("is no level that its window can take, so the "
                                                                       "graph keeps its own"));
            EXPECT_EQ(scene.reference(), -100);
            EXPECT_EQ(scene.dynamic(), 80);
            EXPECT_EQ(scene.noise(), -120);
        } else {
            EXPECT_EQ(told, QStringList());
        }
        // Taking the notices also clears them, so a second call finds none.
        EXPECT_EQ(scene.takeRestoreNotices(), QStringList());
    }
}

TEST(SceneSession, AppliesDeclaredPropertiesByClass)
{
    QSettings settings("style.ini", QSettings::IniFormat);
    settings.setValue("ZGraphicsLayoutScene/backgroundColor", QColor(Qt::darkRed));
    // An undeclared name has to be skipped: QObject::setProperty() would otherwise create a
    // dynamic property, which the check below would find.
    settings.setValue("ZGraphicsLayoutScene/unheardOf", 1);
    // Does not count as style: the scene's dynamic stays at 170.
    settings.setValue("ZGraphicsScene/dynamic", 5);
    settings.setValue("ZGraphicsRasterWidget/fontColor", QColor(Qt::cyan));
    PlainScene scene;

    scene.applyProperties(&settings);

    EXPECT_EQ(scene.backgroundBrush(), QBrush(Qt::darkRed));
    EXPECT_EQ(scene.graph->fontColor(), QColor(Qt::cyan));
    EXPECT_FALSE(scene.property("unheardOf").isValid());
    EXPECT_EQ(scene.dynamic(), 170);
}

TEST(SceneExport, SavesAnImageOfFixedSize)
{
    PlainScene scene;
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::darkCyan);
    scene.setPalette(palette);
    scene.graph->setBackgroundBrushGraph(Qt::darkGreen);
    ModalResponder user;
    // The second screenshot is cancelled, and the file of the first has to survive it.
    user.choosesFile("view.png").cancels();

    scene.screenShot();
    scene.screenShot();

    EXPECT_EQ(QImageReader::imageFormat("view.png"), "png");
    const QImage image("view.png");
    ASSERT_EQ(image.size(), QSize(1024, 768));
    EXPECT_EQ(image.pixelColor(1, 766), QColor(Qt::darkCyan));
    // The last column is 1023, so the graph spans the width of the image although it measures 800
    // x 500, the size it must still have afterwards.
    EXPECT_GE(colorBounds(image, Qt::darkGreen).right(), 1022);
    EXPECT_EQ(scene.graph->size(), QSizeF(800, 500));
}

TEST(SceneExport, ReportsAFailedSaveAndKeepsTheOldFile)
{
    const QString fileName = writeFile("view.png", "older picture");
    PlainScene scene;
    ModalResponder user;
    user.choosesFile(fileName).clicks();

    {
        // Confined to a block so that the limit is lifted before the checks below.
        const FullDisk disk(100);
        scene.screenShot();
    }

    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes().first().text,
              "Failed to save " + fileName + ". Please check your permissions or choose an other destination!");
    EXPECT_EQ(user.boxes().first().informativeText, "File too large");
    // The old content survives only if the target is left untouched until the new image has been
    // written completely.
    EXPECT_EQ(readFile(fileName), "older picture");
}

TEST(SceneExport, AddsTheSuffixOfTheChosenFormatAndNamesTheCauseOfAFailure)
{
    PlainScene scene;
    ModalResponder user;
    // Neither name has a suffix: without a chosen filter it becomes .jpeg, with the BMP filter
    // .bmp.
    user.choosesFile("view").choosesFile("shot", "BMP Image (*.bmp)");
    scene.screenShot();
    scene.screenShot();
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(QImageReader::imageFormat("view.jpeg"), "jpeg");
    EXPECT_EQ(QImageReader::imageFormat("shot.bmp"), "bmp");

    // Only the missing folder earns the advice about permissions and destination; for a format
    // that cannot be written it would mislead.
    const struct
    {
        const char *name;
        const char *text;
        const char *cause;
    } failures[] = {
        {"view.gif", "Failed to save %1.", "Unsupported image format"},
        {"missing/view.png", "Failed to save %1. Please check your permissions or choose an other destination!",
         "No such file or directory"},
    };
    for (const auto &c : failures) {
        user.choosesFile(c.name).clicks();
        scene.screenShot();
        // Checked before last(), which needs at least one box.
        ASSERT_TRUE(user.isDone()) << c.name;
        EXPECT_EQ(user.boxes().last().text, QString(c.text).arg(QFileInfo(c.name).absoluteFilePath()));
        EXPECT_EQ(user.boxes().last().informativeText, c.cause) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists("view.gif"));
}

TEST(SceneExport, PrintsInvertedOnRequest)
{
    // Prints an empty scene to a PDF and returns the bytes from the start of its image object to
    // the end of the stream, so that other parts of the document do not enter the comparison.
    const auto printedImage = [](const QColor &background, QMessageBox::StandardButton invert) {
        ZGraphicsScene scene;
        scene.setBackgroundColor(background);
        ModalResponder user;
        user.operates<QPrintDialog>([](QPrintDialog *dialog) {
                // The .pdf suffix makes QPrinter write a PDF file instead of using a printer.
                dialog->printer()->setOutputFileName("page.pdf");
                dialog->done(QDialog::Accepted);
            })
            .clicks(invert);
        scene.printScreen();

        const QByteArray page = readFile("page.pdf");
        const int begin = page.indexOf("/Subtype /Image");
        // An ASSERT cannot be used in a lambda that returns a value, so a missing image is
        // recorded and the function goes on.
        EXPECT_GT(begin, 0);
        return page.mid(begin, page.indexOf("endstream", begin) - begin);
    };

    // Blue (0, 0, 255) inverted is yellow (255, 255, 0), so both pages hold the same image. The
    // line after it shows that the comparison does tell the two colours apart.
    EXPECT_TRUE(printedImage(Qt::blue, QMessageBox::Yes) == printedImage(Qt::yellow, QMessageBox::No));
    EXPECT_FALSE(printedImage(Qt::blue, QMessageBox::No) == printedImage(Qt::yellow, QMessageBox::No));

    ModalResponder user;
    user.cancels();
    ZGraphicsScene().printScreen();
    // Cancelling the print dialog ends it there, without the question about inverting.
    EXPECT_TRUE(user.boxes().isEmpty());

    // A file that cannot be written printed nothing without a word.
    user.operates<QPrintDialog>([](QPrintDialog *dialog) {
            dialog->printer()->setOutputFileName("missing/folder/page.pdf");
            dialog->done(QDialog::Accepted);
        })
        .clicks(QMessageBox::No)
        .clicks();
    ZGraphicsScene().printScreen();
    // Print dialog, question and error message must all have appeared, which makes the last box
    // the error.
    ASSERT_TRUE(user.isDone());
    EXPECT_EQ(user.boxes().last().text,
              "Could not print to " + QDir::toNativeSeparators(QFileInfo("missing/folder/page.pdf").absoluteFilePath())
                  + ".");
    EXPECT_EQ(user.boxes().last().informativeText, "The file could not be opened for writing.");
    EXPECT_FALSE(QFileInfo::exists("missing/folder/page.pdf"));
}
