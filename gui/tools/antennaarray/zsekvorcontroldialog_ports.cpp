// The grid of ports, the ring and the preamplifier.

#include "gui/tools/antennaarray/zsekvorcontroldialog_p.h"

#include "gui/tools/antennaarray/zsegmentindicator3d.h"
#include "gui/widgets/zwidgetutil.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

/// More widgets than this would freeze the window.
constexpr int MostPorts = 4096;

// Each sector takes one row of the grid: its label, then one column per element, then its
// preamplifier box. With 2 elements the ports stand in columns 1 and 2 and the box in column 3.
constexpr int LabelColumn = 0;
constexpr int FirstPortColumn = 1;

} // namespace

// Runs as a request of the queue, so it may touch nothing but the array. Without usable counts it
// returns early, with no labels and no disabled ports, and build() has to test isUsable() before
// it relies on them.
ZSekVorConfiguration ZSekVorConfiguration::read(ZSekVorDevice &array)
{
    ZSekVorConfiguration configuration;
    configuration.ports = {array.getSectorCount(), array.getElementCount()};
    if (!configuration.isUsable())
        return configuration;

    // One label is appended for each element, in order, so that addPort() can look a label up by
    // the number of its element.
    for (int element = 0; element < configuration.ports.elements; ++element)
        configuration.elementLabels.append(array.getElementLabel(element));
    // In one call, as each one asks again an array that has not answered.
    for (const QString &name : array.getDisabledPorts()) {
        // A name holds the sector and then the element, both counted from 0. With 8 sectors "3_1"
        // becomes the port 1 * 8 + 3 = 11.
        const QStringList numbers = name.split(QLatin1Char('_'));
        configuration.disabledPorts.insert(configuration.ports.portAt(numbers.first().toInt(), numbers.last().toInt()));
    }
    return configuration;
}

bool ZSekVorConfiguration::isUsable() const
{
    // Zero sectors would make sectorOf() and elementOf() divide by zero, so both counts must be
    // positive. The limit itself is still allowed: 64 by 64 is 4096 and passes, 64 by 65 is 4160
    // and does not.
    return ports.sectors > 0 && ports.elements > 0 && ports.count() <= MostPorts;
}

void ZSekVorControlDialog::on_comboAntennaConfig_activated(int index)
{
    // A box counts as hidden here when it was hidden itself, not merely because its window is not
    // on the screen.
    if (d->ui.comboAntennaConfig->isHidden())
        return;

    // The text of an item is the number of sectors, a comma and the number of elements. "8, 2"
    // gives "8" and " 2", hence the trimming below.
    const QStringList counts = d->ui.comboAntennaConfig->itemText(index).split(QLatin1Char(','));
    d->requests.send([counts](ZSekVorDevice &array) {
        // Otherwise an outdated status would be fetched for the rebuild, and undo this.
        array.updateStatusXml();
        array.overwriteStatusValue(SekVorStatus::Sectors, counts.first().trimmed());
        array.overwriteStatusValue(SekVorStatus::Elements, counts.last().trimmed());
    });
    // The queue keeps its order, so the configuration is read only after the two counts above have
    // been overwritten.
    updateAntennaConfiguration();
}

void ZSekVorControlDialog::updateAntennaConfiguration()
{
    // The old ports go at once and not when the answer comes, so that nobody can click a port of
    // the former configuration in the meantime.
    d->removePorts();
    d->requests.ask(ZSekVorConfiguration::read,
                    [this](const ZSekVorConfiguration &configuration) { d->build(configuration); });
}

// Leaves both groups disabled until build() has a usable configuration. Calling it twice in a row
// does no harm, as the lists are empty the second time.
void ZSekVorControlDialogPrivate::removePorts()
{
    ui.groupAntenna->setEnabled(false);
    ui.groupControls->setEnabled(false);
    // The keyboard handler has to let go of the buttons before they are deleted below.
    keyboardHandler.setButtons({}, ports.sectors);
    // The exchange empties each list before its widgets are deleted, so that whatever runs during
    // the deletion finds no dangling pointer in it.
    qDeleteAll(std::exchange(portButtons, {}));
    qDeleteAll(std::exchange(preampBoxes, {}));
    qDeleteAll(std::exchange(sectorLabels, {}));
}

void ZSekVorControlDialogPrivate::build(const ZSekVorConfiguration &configuration)
{
    // Needed although updateAntennaConfiguration() has done it already: two updates in quick
    // succession bring two answers, and the second would add its ports to those of the first.
    removePorts();
    if (!configuration.isUsable()) {
        QMessageBox::warning(nullptr, Window::tr("Empty Config"),
                             Window::tr("Could not read configration from specified IP address."));
        return;
    }

    // Everything below computes with these counts, so they come first. The ports are then added in
    // ascending order, which makes the index of a button in its list the number of its port.
    ports = configuration.ports;
    buildIndicator(configuration.elementLabels);
    for (int port = 0; port < ports.count(); ++port)
        addPort(port, configuration);
    for (int sector = 0; sector < ports.sectors; ++sector)
        addSector(sector);
    keyboardHandler.setButtons(portButtons, ports.sectors);
    // Has to wait until the boxes of the sectors exist, because new boxes start unchecked and
    // enabled even where the amplifier is on for all ports.
    showPreampForAll(ui.checkPreamp->isChecked());
    q->updateSectorLabels();

    // In chopper mode the array switches the ports itself, so the ports stay locked after a
    // rebuild too.
    ui.groupAntenna->setEnabled(!ui.checkChopperMode->isChecked());
    ui.groupControls->setEnabled(true);
    // Asks for the active port through on_buttonGetPort_clicked(). A disabled button ignores
    // click(), and setHardwareRotation() disables this one, so nothing is asked in chopper mode.
    ui.buttonGetPort->click();

    // The new ports count in the layout once they are shown, at the next turn of the event loop.
    QTimer::singleShot(0, q, [this] { fitPorts(); });
}

void ZSekVorControlDialogPrivate::fitPorts()
{
    // All sectors show where the screen has room for them, and scroll where it has not; the columns always show.
    QScrollArea *scroll = ui.scrollAntenna;
    const QSize ports = ui.groupAntenna->sizeHint();
    // The width of the scroll bar is added, because a bar that appears would otherwise cover part
    // of the last column.
    scroll->setMinimumWidth(ports.width() + scroll->verticalScrollBar()->sizeHint().width());
    const int scrollHeight = std::max(scroll->minimumHeight(), scroll->minimumSizeHint().height());
    // The height that the rest of the dialog needs. The dialog's minimum includes the scroll area,
    // perhaps with the height of an earlier fit, so that share is taken off.
    const int besidePorts = q->minimumSizeHint().height() - scrollHeight;
    // If the ports want 900 pixels, the screen has 800 and the rest of the dialog needs 200, the
    // area gets 600 and scrolls. Ports that want 300 get 300. The outer max() keeps the height
    // from going negative on a very small screen.
    scroll->setMinimumHeight(std::max(0, std::min(ports.height(), screenSpaceFor(q).height() - besidePorts)));
    if (q->isVisible())
        keepOnScreen(q);
}

void ZSekVorControlDialogPrivate::buildIndicator(const QStringList &elementLabels)
{
    // Deleting the old ring also ends its connections to the spin boxes, so repeated builds do not
    // pile them up.
    delete indicator;
    indicator = new ZSegmentIndicator3D(ports.sectors, ui.displayWidget);
    // The new ring takes over what the spin boxes show before it is connected to them, since they
    // report only later changes.
    indicator->setSectorAlpha(ui.editSectorAlpha->value());
    indicator->setDisplayRotation(ui.editDisplayRotation->value());
    indicator->setExclusiveSegments(true);
    // State 0 is an unlit segment and element e is state e + 1, so the highest state equals the
    // number of elements.
    indicator->setMaxState(ports.elements);
    indicator->setStateLabels(elementLabels);
    indicator->setDisplayStateLabels(true);
    ui.displayLayout->addWidget(indicator);

    QObject::connect(ui.editSectorAlpha, qOverload<int>(&QSpinBox::valueChanged), indicator,
                     &ZSegmentIndicator3D::setSectorAlpha);
    QObject::connect(ui.editDisplayRotation, qOverload<double>(&QDoubleSpinBox::valueChanged), indicator,
                     &ZSegmentIndicator3D::setDisplayRotation);
    // Setting the same value would reformat what the user is typing.
    QObject::connect(indicator, &ZSegmentIndicator3D::displayRotationChanged, q, [this](double rotation) {
        if (rotation != ui.editDisplayRotation->value())
            ui.editDisplayRotation->setValue(rotation);
    });
}

void ZSekVorControlDialogPrivate::addPort(int port, const ZSekVorConfiguration &configuration)
{
    const bool disabled = configuration.disabledPorts.contains(port);
    QString text = configuration.elementLabels.at(ports.elementOf(port));
    // Qt takes a single ampersand in the text of a button for the mark of a shortcut key, and
    // shows a doubled one as a plain "&".
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The star marks a port that the array reports as disabled but that can be chosen here all the
    // same.
    if (disabled && enableDisabledPorts)
        text += QLatin1String(" *");

    auto *button = new QRadioButton(text, ui.groupAntenna);
    button->setObjectName(QStringLiteral("antenna_%1").arg(port));
    button->setFont(QFont(QStringLiteral("Courier")));
    button->setEnabled(!disabled || enableDisabledPorts);
    QObject::connect(button, &QRadioButton::toggled, q, &Window::onAntennaButtonClicked);
    // The sector gives the row and the element the column. Of 8 sectors, port 11 is sector 3 and
    // element 1 and stands in row 3, column 2.
    ui.antennaLayout->addWidget(button, ports.sectorOf(port), FirstPortColumn + ports.elementOf(port));
    portButtons.append(button);
}

void ZSekVorControlDialogPrivate::addSector(int sector)
{
    // The label stays empty until updateSectorLabels() writes its text, which build() calls after
    // the last sector.
    auto *label = new QLabel(ui.groupAntenna);
    ui.antennaLayout->addWidget(label, sector, LabelColumn);
    sectorLabels.append(label);

    auto *box = new QCheckBox(Window::tr("Preamp"), ui.groupAntenna);
    box->setObjectName(QStringLiteral("preamp_%1").arg(sector));
    QObject::connect(box, &QCheckBox::toggled, q, &Window::onPreampButtonClicked);
    ui.antennaLayout->addWidget(box, sector, FirstPortColumn + ports.elements);
    preampBoxes.append(box);
}

void ZSekVorControlDialog::updateSectorLabels()
{
    // Goes by the labels that exist, so a change of the rotation between removePorts() and build()
    // finds nothing to do.
    for (int sector = 0; sector < d->sectorLabels.size(); ++sector) {
        // Sectors count from 0 inside and from 1 in the window. Of 8 sectors, sector 2 at a
        // rotation of 0 reads "Sector 3 (90°)".
        const double bearing = d->ports.bearing(sector, d->ui.editDisplayRotation->value());
        d->sectorLabels.at(sector)->setText(
            QStringLiteral("%1 %2 (%3°)").arg(tr("Sector"), QString::number(sector + 1), QString::number(bearing)));
    }
}

void ZSekVorControlDialog::sliderRotationModified(int value)
{
    // The slider knows whole degrees only. When 12.5 in the field moves the slider to 12, the
    // whole parts agree and the field keeps its fraction; a plain comparison would cut it to 12.
    if (int(d->ui.editDisplayRotation->value()) != value)
        d->ui.editDisplayRotation->setValue(value);
}

void ZSekVorControlDialog::displayRotationModified(double value)
{
    d->ui.sliderDisplayRotation->setValue(int(value));
    updateSectorLabels();
}

void ZSekVorControlDialog::onAntennaButtonClicked()
{
    // Works only as the slot of a button's signal. For any other sender the cast gives null, which
    // is not in the list, so the test of the port returns before the button is used.
    auto *button = qobject_cast<QRadioButton *>(sender());
    const int port = d->portButtons.indexOf(button);
    // With exclusive radio buttons a choice toggles two of them. The one that goes off must not
    // select its port.
    if (port < 0 || !button->isChecked())
        return;

    d->currentPort = port;
    highlightAntenna(port);
    // The amplifier is on if it is on for all ports or for the sector of this one, and it travels
    // with the selection in one request.
    const bool amplifier = d->ui.checkPreamp->isChecked() || d->preampBoxes.at(d->ports.sectorOf(port))->isChecked();
    d->requests.selectPort(port, amplifier, [this, port] { d->tellRefusedSelection(port); });
}

void ZSekVorControlDialog::highlightAntenna(int index)
{
    // A ring of many sectors is taller than a small screen, and the port that turns active has to be seen.
    if (QRadioButton *button = d->portButtons.value(index))
        d->ui.scrollAntenna->ensureWidgetVisible(button);
    // Element 0 must light up too, so the state is one higher than the element. Of 8 sectors, port
    // 11 sets segment 3 to state 2.
    if (d->indicator)
        d->indicator->setState(d->ports.sectorOf(index), d->ports.elementOf(index) + 1);
}

void ZSekVorControlDialog::on_buttonGetPort_clicked()
{
    d->requests.ask(std::mem_fn(&ZSekVorDevice::getActivePort), [this](int port) { d->showActivePort(port); });
}

void ZSekVorControlDialogPrivate::showActivePort(int port)
{
    // What the user has chosen meanwhile is newer than the answer.
    if (requests.hasQueuedSelection() || ui.checkChopperMode->isChecked())
        return;

    // Stored even if no button belongs to it. rotate() begins at port 0 when it finds a number
    // that is not a port.
    currentPort = port;
    QRadioButton *button = portButtons.value(port);
    if (!button)
        return;
    button->setChecked(true);
    q->highlightAntenna(port);
    // Asked after currentPort is set, because reconcilePreamp() compares the answer with the box
    // of that port's sector.
    requests.ask(std::mem_fn(&ZSekVorDevice::getAmplifierStatus), [this](bool on) { reconcilePreamp(on); });
}

void ZSekVorControlDialogPrivate::tellRefusedSelection(int port)
{
    // A newer choice is on its way, and the port that the array has is asked for after it.
    if (requests.hasQueuedSelection())
        return;

    // Else the window would show the port chosen while the array measures through another.
    const QRadioButton *button = portButtons.value(port);
    const QString text = Window::tr("The antenna array did not select the port %1 of sector %2, or did not say so in "
                                    "time: the port shown is the one that the array reports.")
                             .arg(button ? button->text() : QString::number(port + 1))
                             .arg(ports.sectorOf(port) + 1);
    // One box, however often a rotation meets a refusal.
    if (!refusalBox) {
        refusalBox = new QMessageBox(QMessageBox::Warning, Window::tr("Port Not Selected"), text, QMessageBox::Ok, q);
        // The text contains a label read from the array, and one with tags in it would otherwise
        // be shown as rich text.
        refusalBox->setTextFormat(Qt::PlainText);
        refusalBox->setAttribute(Qt::WA_DeleteOnClose);
        // show() returns at once for this box, so the question below is queued while the user
        // still reads.
        refusalBox->setModal(false);
    }
    refusalBox->setText(text);
    refusalBox->show();
    requests.ask(std::mem_fn(&ZSekVorDevice::getActivePort), [this](int active) { showActivePort(active); });
}

/// An amplifier that the box of the active sector does not account for is one for all ports.
void ZSekVorControlDialogPrivate::reconcilePreamp(bool amplifier)
{
    const QCheckBox *box = preampBoxes.value(ports.sectorOf(currentPort));
    // While other requests wait, the answer may already be outdated and is ignored. Otherwise, if
    // the amplifier is on and the box of the sector is off, the box for all ports is checked.
    if (requests.isIdle() && box && box->isChecked() != amplifier)
        ui.checkPreamp->setChecked(amplifier);
}

void ZSekVorControlDialog::on_checkPreamp_toggled(bool state)
{
    // The boxes change at once, without waiting for the array, and are corrected below if the
    // array reports something else.
    d->showPreampForAll(state);
    // Setting and reading back form one request, so no other request of the queue can come between
    // them.
    const auto request = [state](ZSekVorDevice &array) {
        array.setAmplifierStatus(state);
        return array.getAmplifierStatus();
    };
    d->requests.ask(request, [this, state](bool actual) {
        // An answer counts only while the box still shows the state it was asked for. After a
        // quick on and off, the answer to "on" finds the box off and is dropped.
        if (d->ui.checkPreamp->isChecked() == state && actual != state)
            d->showPreampForAll(actual);
    });
}

/// Sends nothing.
void ZSekVorControlDialogPrivate::showPreampForAll(bool on)
{
    for (QCheckBox *box : preampBoxes + QList{ui.checkPreamp}) {
        // Without the blocker each box would report the change, and its slot would queue a request
        // of its own.
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    // While the amplifier is on for all ports, the boxes of the single sectors have no say and are
    // locked.
    for (QCheckBox *box : qAsConst(preampBoxes))
        box->setDisabled(on);
}

void ZSekVorControlDialog::onPreampButtonClicked()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    const int sector = d->preampBoxes.indexOf(box);
    if (sector < 0)
        return;

    // The boxes of the other sectors take effect when one of their ports is selected.
    d->requests.send([ports = d->ports, sector, on = box->isChecked()](ZSekVorDevice &array) {
        // Goes by the port that the array reports when the request runs, not by currentPort. The
        // counts were copied at the click, as a request may not use the window.
        if (ports.sectorOf(array.getActivePort()) == sector)
            array.setAmplifierStatus(on);
    });
}
