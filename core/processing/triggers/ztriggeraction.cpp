/*
 * Holds the type and data of an action in one block that the handles share through an explicitly
 * shared pointer, so a setter does not detach and its change shows in the other copies.
 */
#include "core/processing/triggers/ztriggeraction.h"

#include <QCoreApplication>
#include <QSharedData>

class ZTriggerActionData : public QSharedData
{
public:
    TriggerActionType type = TriggerActionType::Audio;
    QString data;
};

ZTriggerAction::ZTriggerAction()
    : d(new ZTriggerActionData)
{
}

// Defaulted here, where ZTriggerActionData is complete, as the pointer must be able to delete it
// with the last handle.
ZTriggerAction::ZTriggerAction(const ZTriggerAction &other) = default;
ZTriggerAction &ZTriggerAction::operator=(const ZTriggerAction &other) = default;
ZTriggerAction::~ZTriggerAction() = default;

TriggerActionType ZTriggerAction::type() const
{
    return d->type;
}

void ZTriggerAction::setType(TriggerActionType type)
{
    d->type = type;
}

QString ZTriggerAction::data() const
{
    return d->data;
}

void ZTriggerAction::setData(const QString &data)
{
    d->data = data;
}

QStringList ZTriggerAction::actionNames()
{
    return {QCoreApplication::translate("ZTriggerAction", "Command"),
            QCoreApplication::translate("ZTriggerAction", "Audio"),
            QCoreApplication::translate("ZTriggerAction", "Message"),
            QCoreApplication::translate("ZTriggerAction", "Screenshot"),
            QCoreApplication::translate("ZTriggerAction", "Recording")};
}
