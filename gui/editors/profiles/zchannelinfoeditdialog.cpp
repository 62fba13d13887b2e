/*
 * Copies a channel entry into a form and writes the form into an entry on request.
 * setChannelInfoData() fills the widgets and also remembers the type, colour and channel
 * definitions it was given; updateChannelInfo() weighs these against the state of the widgets. No
 * pointer to the entry is kept, so the one written can be the one shown or another. The channel
 * definitions have no widget here and are edited in a dialog of their own.
 */
#include "gui/editors/profiles/zchannelinfoeditdialog.h"
#include "ui_zchannelinfoeditdialog.h"

#include "data/channels/zchannelinfo.h"
#include "gui/editors/profiles/zchannelgroupdialog.h"
#include "gui/editors/profiles/zfrequencyfield_p.h"

#include <QEvent>

namespace {

// In the order of the fields: 11 digits, at most 30 GHz, 3 decimals.
constexpr ZFrequencyField::Format FrequencyFormat = {11, ZFrequency(30, ZFrequency::GHz), 3};

// An invalid QColor would name itself "#000000", so "no colour" needs the empty string to differ
// from black.
QString colorName(const QColor &color)
{
    return color.isValid() ? color.name() : QString();
}

} // namespace

class ZChannelInfoEditDialogPrivate
{
public:
    QRadioButton *buttonFor(ZChannelInfo::RangeType type) const;
    ZChannelInfo::RangeType chosenType() const;
    QVariant chosenColor() const;

    Ui_ZChannelInfoEditDialog ui;
    ZFrequencyField start;
    ZFrequencyField stop;
    // This and givenColor hold what was loaded, for chosenType() and chosenColor() to return when
    // the user has left the choice alone.
    ZChannelInfo::RangeType givenType = ZChannelInfo::Generic;
    QVariant givenColor;
    QList<ZChannelInfo::Definition> definitions;
};

// The type is tested as bits, and the channel bits come first: a type that has both these and
// Provider gets the channel button. A type with neither gets the generic one.
QRadioButton *ZChannelInfoEditDialogPrivate::buttonFor(ZChannelInfo::RangeType type) const
{
    if (type & ZChannelInfo::ExpandedChannel)
        return ui.radioTypeChannel;
    return type & ZChannelInfo::Provider ? ui.radioTypeProvider : ui.radioTypeGeneric;
}

// Several types share a button. While the button of the given type is checked, that exact type is
// returned and not the plain one of the button, even if the user has tried another button in
// between.
ZChannelInfo::RangeType ZChannelInfoEditDialogPrivate::chosenType() const
{
    if (buttonFor(givenType)->isChecked())
        return givenType;
    if (ui.radioTypeChannel->isChecked())
        return ZChannelInfo::Channel;
    return ui.radioTypeProvider->isChecked() ? ZChannelInfo::Provider : ZChannelInfo::Generic;
}

// Colours are compared by name. If it is the same, the stored variant goes back as it was, with an
// alpha value that "#rrggbb" cannot express, or still without a colour.
QVariant ZChannelInfoEditDialogPrivate::chosenColor() const
{
    const QString name = ui.buttonSelectColor->color();
    return name == colorName(givenColor.value<QColor>()) ? givenColor : name;
}

ZChannelInfoEditDialog::ZChannelInfoEditDialog(QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<ZChannelInfoEditDialogPrivate>())
{
    d->ui.setupUi(this);
    d->start.attach(d->ui.editStart, FrequencyFormat, tr("Start"));
    d->stop.attach(d->ui.editStop, FrequencyFormat, tr("Stop"));
}

ZChannelInfoEditDialog::~ZChannelInfoEditDialog() = default;

void ZChannelInfoEditDialog::setChannelInfoData(const ZChannelInfo *info)
{
    // Null goes through the same steps as a default entry, which also resets the remembered type,
    // colour and definitions, so nothing of the previous entry stays behind.
    const ZChannelInfo blank;
    const ZChannelInfo &entry = info ? *info : blank;
    d->givenType = entry.type();
    d->givenColor = entry.data(ZChannelInfo::ColorColumn);
    d->definitions = entry.channelDefinitions();

    const Ui_ZChannelInfoEditDialog &ui = d->ui;
    ui.editLabel->setText(entry.label());
    d->start.show(entry.beginFrequency());
    d->stop.show(entry.endFrequency());
    d->buttonFor(entry.type())->setChecked(true);
    ui.buttonSelectColor->setColor(colorName(entry.color()));

    const std::initializer_list<QWidget *> controls = {ui.buttonApplyChanges, ui.buttonEditChannels, ui.groupType,
                                                       ui.editLabel,          ui.editStart,          ui.editStop};
    for (QWidget *control : controls)
        control->setEnabled(info);
    // This follows the enabling above, since a disabled widget does not take the focus.
    ui.editLabel->setFocus();
    ui.editLabel->selectAll();
}

void ZChannelInfoEditDialog::updateChannelInfo(ZChannelInfo *info)
{
    if (!info)
        return;
    info->setData(ZChannelInfo::NameColumn, d->ui.editLabel->text());
    // value() gives the loaded frequency itself unless the widget was edited, so rounding in the
    // display does not reach the entry.
    info->setData(ZChannelInfo::StartFrequencyColumn, QVariant::fromValue(d->start.value()));
    info->setData(ZChannelInfo::StopFrequencyColumn, QVariant::fromValue(d->stop.value()));
    info->setData(ZChannelInfo::ColorColumn, d->chosenColor());
    info->setChannelDefinitions(d->definitions);
    info->setData(ZChannelInfo::TypeColumn, int(d->chosenType()));
}

void ZChannelInfoEditDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        d->ui.retranslateUi(this);
}

void ZChannelInfoEditDialog::on_buttonEditChannels_clicked()
{
    // The dialog works on its own cells, so Cancel leaves the definitions as they were. Accepted
    // changes only the remembered list; the entry gets it in updateChannelInfo().
    ZChannelGroupDialog dialog;
    dialog.setChannelGroups(d->definitions);
    if (dialog.exec() == QDialog::Accepted)
        d->definitions = dialog.channelGroups();
}

#include "moc_zchannelinfoeditdialog.cpp"
