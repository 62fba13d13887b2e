/*
 * Shows the identity, options, firmware history and calibration date of a device, or the metadata
 * of a recording. setDevice() empties the dialog, connects to the new device and asks it for the
 * files it needs. The answers arrive through one signal in any order, and each slot picks its own
 * by the file's id. Device information fills most fields and decides which rows and which option
 * page are shown. The dialog does not own the device, and the slots that use it first check that
 * it still exists.
 */
#include "gui/tools/devices/zdeviceinfodialog.h"
#include "ui_zdeviceinfodialog.h"

#include "core/device/zproductrevision.h"
#include "core/recording/replay/zreplaydevice.h"
#include "core/util/zconnectiongroup.h"
#include "gui/tools/devices/zfirmwarehistory_p.h"

#include <QPointer>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// setupControls() treats a shorter list as an unknown device, because showInformation() reads the
// fields with at(), which needs them to exist.
constexpr int InformationFieldCount = MarviloxInfo::Comment + 1;
constexpr int CalibrationDateSize = 4;

/// Keeps the mouse from toggling a check box, without the grey look of a disabled one.
class ZClickIgnoreHandler : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Holding back the press is enough: a check box toggles on the release only if it has seen
        // the press before. Everything else passes through, so the box is still painted and shows
        // its tool tip.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        event->accept();
        return true;
    }
};

void showText(QLineEdit *field, const QString &text)
{
    field->setText(text);
    // After setText() the cursor stands at the end, and a text longer than the field would show
    // its tail instead of its beginning.
    field->setCursorPosition(0);
}

/// Widens \a field, never narrows it, so that its whole text shows: the width that Qt gives a line edit for
/// seventeen letters, with the text in place of them.
void widenToText(QLineEdit *field)
{
    const QFontMetrics metrics = field->fontMetrics();
    // What remains is the frame and the margins. With a hint of 130 pixels and an "x" of 7, that
    // is 130 - 119 = 11, and a text of 200 pixels then asks for a width of 211.
    const int frame = field->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
    field->setMinimumWidth(std::max(field->minimumWidth(), frame + metrics.horizontalAdvance(field->text())));
}

/// "12" is the revision 1.2.
QString boardRevisionText(QString revision)
{
    // A text of fewer than two characters has nothing to split and stays as it is. Only the first
    // character goes before the point, so "120" becomes "1.20".
    return revision.size() < 2 ? revision : revision.insert(1, u'.');
}

void checkFeatures(const ZMarviloxDevice *device, std::initializer_list<std::pair<QCheckBox *, ZMarviloxFeature>> boxes)
{
    // Sets the boxes in both directions, so nothing stays checked from a device shown before.
    for (const auto &[box, feature] : boxes)
        box->setChecked(device->hasFeature(feature));
}

QString broadbandText(const ZMarviloxDevice *device)
{
    return device->broadbandOptionName() + ZDeviceInfoDialog::tr(" (Broadband Power Meter)");
}

} // namespace

class ZDeviceInfoDialogPrivate
{
public:
    // Both widgets have to form one row of the form layout. Asking for the state a row already has
    // does nothing.
    void setRowVisible(QWidget *label, QWidget *field, bool visible);
    void showCalibrationDate();

    Ui_ZDeviceInfoDialog ui;
    // Becomes null by itself when the device is deleted while the dialog is open.
    QPointer<ZMarviloxDevice> device;
    // Holds the connections that setDevice() makes to the current device, and is cleared before
    // the next one is connected.
    ZConnectionGroup deviceConnections;
};

// A form layout keeps the spacing of a hidden row, so the row is taken out. It comes back as the last one.
void ZDeviceInfoDialogPrivate::setRowVisible(QWidget *label, QWidget *field, bool visible)
{
    // Whether the row is in the layout is the record of its state, so no flag has to be kept in
    // step with it.
    const bool inLayout = ui.formLayout->indexOf(field) >= 0;
    if (visible == inLayout)
        return;

    if (visible) {
        ui.formLayout->addRow(label, field);
    } else {
        // takeRow() leaves the two widgets alive, where removeRow() would delete them, so the row
        // can be added again later. Only the layout items pass to the caller, who has to delete
        // them.
        const QFormLayout::TakeRowResult row = ui.formLayout->takeRow(field);
        delete row.labelItem;
        delete row.fieldItem;
    }
    // Leaving the layout does not hide a widget. Without this the label and the field would stay
    // on the dialog at their last position.
    label->setVisible(visible);
    field->setVisible(visible);
}

void ZDeviceInfoDialogPrivate::showCalibrationDate()
{
    // Needs a device, which both callers check. An invalid date leaves the field as it is.
    if (const QDate date = device->lastCalibrationDate(); date.isValid())
        ui.editCalibrationDate->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
}

ZDeviceInfoDialog::ZDeviceInfoDialog(QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<ZDeviceInfoDialogPrivate>())
{
    d->ui.setupUi(this);

    auto *clickIgnoreHandler = new ZClickIgnoreHandler(this);
    // Has to follow setupUi(), since only boxes that exist by then are found. The handler belongs
    // to the dialog and lives as long as the boxes.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        box->installEventFilter(clickIgnoreHandler);

    // These four rows are out of the layout from the start. Their fields remain children of the
    // dialog, so showInformation() still fills them and unknownDevice() still clears them.
    d->setRowVisible(d->ui.labelDate, d->ui.editDate, false);
    d->setRowVisible(d->ui.labelBattery, d->ui.editBattery, false);
    d->setRowVisible(d->ui.labelName, d->ui.editName, false);
    d->setRowVisible(d->ui.labelComment, d->ui.editComment, false);
}

// Defined here because the unique_ptr can delete the private class only where its definition is
// known.
ZDeviceInfoDialog::~ZDeviceInfoDialog() = default;

// Null is allowed and leaves the dialog empty. Otherwise what the device already knows is shown at
// once, and the rest is read from it.
void ZDeviceInfoDialog::setDevice(ZMarviloxDevice *device)
{
    unknownDevice();
    d->deviceConnections.clear();
    d->device = device;
    if (!device)
        return;

    // The slot is connected before its file is requested, so that an answer cannot come too early
    // to be heard. Each connected slot hears of every file that is read, which is why they all
    // compare the id.
    const auto follow = [&](auto slot) {
        d->deviceConnections << connect(device, &ZMarviloxDevice::fileReadFinished, this, slot);
    };

    follow(&ZDeviceInfoDialog::showHistory);
    if (!device->lastCalibrationDate().isValid()) {
        follow(&ZDeviceInfoDialog::showCalibrationDate);
        device->readFile(MarviloxFile::CalibrationDate);
    }
    device->readFile(MarviloxFile::History);

    if (device->manufacturerInformation().isEmpty()) {
        follow(&ZDeviceInfoDialog::setupControls);
        device->readFile(MarviloxFile::DeviceInformation);
    } else {
        // The information is already there, so the slot is called as if the file had just arrived.
        // It takes everything from the device and ignores the bytes, which may therefore be empty.
        setupControls(MarviloxFile::DeviceInformation, {});
    }

    if (const auto *replay = qobject_cast<ZReplayDevice *>(device))
        setupRecordingMetadata(replay);
}

// Runs once the device information is known, either as a slot or straight from setDevice(). Other
// files, and a device deleted in the meantime, are ignored.
void ZDeviceInfoDialog::setupControls(ushort fid, const QByteArray &)
{
    if (fid != MarviloxFile::DeviceInformation || !d->device)
        return;

    if (d->device->manufacturerInformation().size() < InformationFieldCount)
        unknownDevice();
    else
        showInformation(d->device);
    // The date and the options have to come after unknownDevice(), which empties the fields,
    // unchecks the boxes and goes back to the page for unsupported devices.
    d->showCalibrationDate();
    showOptions(d->device);

    const bool live = !d->device->isDeviceType(MarviloxDeviceType::Replay);
    // A recording has none of these four rows. When a live device follows a recording they return
    // at the end of the form, in the order of these calls.
    d->setRowVisible(d->ui.labelBaseFirmware, d->ui.editBaseFirmware, live);
    d->setRowVisible(d->ui.labelCalibrationDate, d->ui.editCalibrationDate, live);
    d->setRowVisible(d->ui.labelCurrentFirmware, d->ui.editCurrentFirmware, live);
    d->setRowVisible(d->ui.labelHistory, d->ui.editHistory, live);
    d->ui.groupTdrMetadata->setVisible(!live);
    // Comes last, because the rows and the group box shown or hidden above change the size that
    // the dialog needs.
    adjustSize();
}

// Needs a list of at least InformationFieldCount entries, which setupControls() has checked.
void ZDeviceInfoDialog::showInformation(const ZMarviloxDevice *device)
{
    const QStringList information = device->manufacturerInformation();
    const Ui_ZDeviceInfoDialog &ui = d->ui;

    showText(ui.editModel, buildModelString(device));
    widenToText(ui.editModel);
    showText(ui.editDescription, device->chipinfo().description);
    showText(ui.editSerial, information.at(MarviloxInfo::SerialNumber));
    showText(ui.editBaseFirmware, information.at(MarviloxInfo::FirstFirmware));
    // The history may have arrived first and filled in the current firmware, which must not be
    // overwritten. If it comes later, showHistory() replaces this value, so the order of the two
    // files does not matter.
    if (ui.editCurrentFirmware->text().isEmpty())
        showText(ui.editCurrentFirmware, information.at(MarviloxInfo::FirstFirmware));
    showText(ui.editHardware, boardRevisionText(information.at(MarviloxInfo::BoardRevision)));
    showText(ui.editFrequencyRange, QStringLiteral("%1 - %2").arg(device->minimumDeviceFrequency().formatString(),
                                                                  device->maximumDeviceFrequency().formatString()));
    showText(ui.editDate, information.at(MarviloxInfo::ManufacturingDate));
    showText(ui.editBattery, information.at(MarviloxInfo::Battery));
    showText(ui.editName, information.at(MarviloxInfo::RegisteredBy));
    showText(ui.editComment, information.at(MarviloxInfo::Comment));
}

// Uses value() and not at(), so a list that is too short gives an empty text. Model "100" with
// hardware version "4" and no known revision becomes "HF-100 V4" for an HF device and "NF-100" for
// an NF one; other types get the bare model.
QString ZDeviceInfoDialog::buildModelString(const ZMarviloxDevice *device)
{
    const QStringList information = device->manufacturerInformation();
    QString model = information.value(MarviloxInfo::Model);

    const int revision = ZProductRevision::productRevision(device);
    const QString suffix = revision > ZProductRevision::Unknown
                             ? QStringLiteral(" (%1)").arg(ZProductRevision::formatRevision(revision))
                             : QString();

    if (device->isDeviceType(MarviloxDeviceType::HF))
        return QStringLiteral("HF-%1 V%2%3").arg(model, information.value(MarviloxInfo::HardwareVersion), suffix);
    if (device->isDeviceType(MarviloxDeviceType::NF))
        return QStringLiteral("NF-%1%2").arg(model, suffix);
    return model;
}

void ZDeviceInfoDialog::showOptions(const ZMarviloxDevice *device)
{
    // The narrower type is tested first: a device that answers to both HFV4 and HF would otherwise
    // get the HF page.
    if (device->isDeviceType(MarviloxDeviceType::HFV4))
        setupOptionsHFv4(device);
    else if (device->isDeviceType(MarviloxDeviceType::HF))
        setupOptionsHF(device);
    else if (device->isDeviceType(MarviloxDeviceType::NF))
        setupOptionsNF(device);
    else
        d->ui.optionContainer->setCurrentWidget(d->ui.pageUnsupported);
}

void ZDeviceInfoDialog::setupOptionsNF(const ZMarviloxDevice *device)
{
    checkFeatures(device, {{d->ui.checkNF_Memory1MB, ZMarviloxFeature::MemoryExpansion},
                           {d->ui.checkNF_DDC, ZMarviloxFeature::DdcFilter},
                           {d->ui.checkNF_3D, ZMarviloxFeature::Sensor3D},
                           {d->ui.checkNF_20MHz, ZMarviloxFeature::Extension20MHz},
                           {d->ui.checkNF_24Bit3D, ZMarviloxFeature::Sensor3D24Bit},
                           {d->ui.checkNF_30MHz, ZMarviloxFeature::Extension30MHz}});
    d->ui.optionContainer->setCurrentWidget(d->ui.pageNF);
}

void ZDeviceInfoDialog::setupOptionsHF(const ZMarviloxDevice *device)
{
    checkFeatures(device, {{d->ui.checkHF_Memory1MB, ZMarviloxFeature::MemoryExpansion},
                           {d->ui.checkHF_Broadband, ZMarviloxFeature::BroadbandPowermeter}});
    // The name of this option differs between devices, so the text is set anew for each one.
    d->ui.checkHF_Broadband->setText(broadbandText(device));
    d->ui.optionContainer->setCurrentWidget(d->ui.pageHF);
}

void ZDeviceInfoDialog::setupOptionsHFv4(const ZMarviloxDevice *device)
{
    checkFeatures(device, {{d->ui.checkHFv4_Memory1MB, ZMarviloxFeature::MemoryExpansion},
                           {d->ui.checkHFv4_Timebase, ZMarviloxFeature::Tcxo},
                           {d->ui.checkHFv4_SignalAudio, ZMarviloxFeature::SignalAudioDetector},
                           {d->ui.checkHFv4_Preamp, ZMarviloxFeature::Preamplifier},
                           {d->ui.checkHFv4_Broadband, ZMarviloxFeature::BroadbandPowermeter},
                           {d->ui.checkHFv4_9kHz, ZMarviloxFeature::Extension9kHz}});
    d->ui.checkHFv4_Broadband->setText(broadbandText(device));
    d->ui.optionContainer->setCurrentWidget(d->ui.pageHFv4);
}

void ZDeviceInfoDialog::showHistory(ushort fid, const QByteArray &data)
{
    if (fid != MarviloxFile::History)
        return;

    const ZFirmwareHistory history = ZFirmwareHistory::parse(data);
    // The first firmware from the device information may stand in the field; a current one from
    // the history takes its place.
    if (!history.currentFirmware.isEmpty()) {
        showText(d->ui.editCurrentFirmware, history.currentFirmware);
        d->ui.editHistory->clear();
    }
    for (const ZFirmwareHistory::Entry &entry : history.entries) {
        const QString time = QLocale().toString(entry.time, QLocale::ShortFormat).trimmed();
        d->ui.editHistory->appendPlainText(QStringLiteral("%1  (%2)").arg(entry.key, time));
    }
    // Appending can leave the view at the end of a long history, so the cursor goes back to show
    // the first entry.
    d->ui.editHistory->moveCursor(QTextCursor::Start);
}

void ZDeviceInfoDialog::showCalibrationDate(ushort fid, const QByteArray &data)
{
    // The bytes only show that the read brought a date of the right length; the date itself is
    // taken from the device.
    if (fid == MarviloxFile::CalibrationDate && data.size() == CalibrationDateSize && d->device)
        d->showCalibrationDate();
}

void ZDeviceInfoDialog::setupRecordingMetadata(const ZReplayDevice *replay)
{
    // A key that the recording does not have gives an empty text, so its field is simply blank.
    const QMap<QString, QString> metadata = replay->recordingMetadata();
    showText(d->ui.editTdrTitle, metadata.value(QStringLiteral("Title")));
    showText(d->ui.editTdrLocation, metadata.value(QStringLiteral("Location")));
    showText(d->ui.editTdrDate, metadata.value(QStringLiteral("RecordingStarted")));
    d->ui.editTdrComment->setPlainText(metadata.value(QStringLiteral("Comment")));
}

// Brings the dialog back to its empty state, before a new device is shown and when the information
// of a device is too short.
void ZDeviceInfoDialog::unknownDevice()
{
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->clear();
    for (QCheckBox *box : findChildren<QCheckBox *>())
        box->setChecked(false);
    // The two texts of several lines are not line edits, so the loop above does not reach them.
    d->ui.editHistory->clear();
    d->ui.editTdrComment->clear();
    d->ui.optionContainer->setCurrentWidget(d->ui.pageUnsupported);
}

#include "moc_zdeviceinfodialog.cpp"
