// A scene as an image, in a file or on paper.

#include "core/util/zfileutil.h"
#include "data/zdesktopservices.h"
#include "graphics/scene/zgraphicsscene.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr QSize ScreenShotSize(1024, 768);

// Blocks until the user closes the box. It uses only static members of the scene class, so it
// needs no living scene.
void showFailure(const QString &text, const QString &cause)
{
    QMessageBox box(QMessageBox::Warning, ZGraphicsScene::tr("Error"), text, QMessageBox::Ok);
    box.setInformativeText(cause);
    box.exec();
}

/// The format follows from the suffix. A failure is shown with its cause.
void saveImage(const QImage &image, const QString &fileName)
{
    // The image is encoded in memory first, so a format that cannot be written fails before the
    // target file is touched.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    // Only the part after the last dot counts: "sweep.1.png" is written as "png".
    QImageWriter writer(&encoded, QFileInfo(fileName).suffix().toLatin1());
    if (!writer.write(image))
        return showFailure(ZGraphicsScene::tr("Failed to save %1.").arg(fileName), writer.errorString());

    QString cause;
    if (!ZFileUtil::saveAtomically(fileName, encoded.data(), &cause)) {
        showFailure(
            ZGraphicsScene::tr("Failed to save %1. Please check your permissions or choose an other destination!")
                .arg(fileName),
            cause);
    }
}

} // namespace

QImage ZGraphicsScene::renderImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // An invalid size, or one too large to allocate, gives a null image on which nothing can be
    // painted. Callers get it back as it is.
    if (image.isNull())
        return image;
    // A new QImage holds uninitialized pixels, which would show wherever the scene paints nothing.
    image.fill(palette().color(QPalette::Base));

    const QRectF shownRect = sceneRect();
    // Gives the scene the size of the image for the time of the rendering, so source and target
    // are equal and nothing is stretched. The former rectangle must be put back afterwards, or the
    // view on screen would keep the image's size.
    setSceneRect(image.rect());
    QPainter painter(&image);
    render(&painter, image.rect(), sceneRect());
    painter.end();
    setSceneRect(shownRect);
    return image;
}

void ZGraphicsScene::screenShot()
{
    // Rendered before the dialog opens, so the file shows the graph as it was when asked for, even
    // if sweeps arrive meanwhile. Cancelling gives an empty name and drops the image.
    const QImage image = renderImage(ScreenShotSize);
    const QString fileName =
        ZDesktopServices::getSaveFilenameWithSuffix(nullptr, tr("Select Screenshot filename"), QString(),
                                                    tr("JPEG Image (*.jpeg);; PNG Image (*.png);; BMP Image (*.bmp)"));
    if (!fileName.isEmpty())
        saveImage(image, fileName);
}

void ZGraphicsScene::printScreen()
{
    // The dialogs below run their own event loops, in which the scene can be deleted. The pointer
    // then becomes null, and it must be tested before any member is used again.
    const QPointer<ZGraphicsScene> alive(this);

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer);
    dialog.blockSignals(true);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const QMessageBox::StandardButton invert = QMessageBox::question(
        nullptr, tr("Inverted Colors"), tr("Do you wan't the colors to appear inverted in order to save printer ink?"),
        QMessageBox::Yes | QMessageBox::No);
    // Declared after the printer and so destroyed before it, which ends the print job while the
    // printer still exists.
    QPainter painter;
    if (!alive)
        return;
    // A file in a folder that cannot be written, or a printer that is gone, would print nothing without a word.
    if (!painter.begin(&printer)) {
        // An empty output file name means a real printer, so the message names either that or the
        // full path of the file.
        const QString target = printer.outputFileName().isEmpty()
                                 ? printer.printerName()
                                 : QDir::toNativeSeparators(QFileInfo(printer.outputFileName()).absoluteFilePath());
        showFailure(tr("Could not print to %1.").arg(target), printer.outputFileName().isEmpty()
                                                                  ? tr("The printer could not be opened.")
                                                                  : tr("The file could not be opened for writing."));
        return;
    }

    // The size is the printable area in pixels at the printer's own resolution, so the image fills
    // the page inside its margins without scaling.
    QImage image = renderImage(printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // Inverts every pixel, the background included: a dark grey of 30, 30, 30 becomes a light 225,
    // 225, 225.
    if (invert == QMessageBox::Yes)
        image.invertPixels(QImage::InvertRgb);
    painter.drawImage(0, 0, image);
}
