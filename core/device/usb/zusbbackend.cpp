#include "core/device/usb/zusbbackend.h"

#include "core/device/usb/zlibftdibackend_p.h"

#include <QMutex>

namespace {

struct CurrentBackend
{
    QMutex mutex;
    std::shared_ptr<ZUsbBackend> backend;
};

CurrentBackend &current()
{
    static CurrentBackend instance;
    return instance;
}

} // namespace

ZUsbChannel ZUsbChannel::of(const ZUsbIdentity &chip, ZUsb::ChipModel model, int channel, int channelCount)
{
    ZUsbChannel entry{ZUsbStatus::Ok, model, chip.serial, chip.description};
    if (channelCount > 1) {
        const QChar letter('A' + channel);
        entry.serial += letter;
        entry.description += QLatin1Char(' ') + letter;
    }
    return entry;
}

int ZUsbAddress::positionIn(const QVector<ZUsbChannel> &channels) const
{
    for (int position = 0; position < channels.size(); ++position) {
        const ZUsbChannel &channel = channels.at(position);
        if (byIndex ? position == index : channel.status == ZUsbStatus::Ok && channel.serial == serial)
            return position;
    }
    return -1;
}

ZUsbPort::~ZUsbPort() = default;

ZUsbBackend::~ZUsbBackend() = default;

std::shared_ptr<ZUsbBackend> ZUsbBackend::instance()
{
    const QMutexLocker lock(&current().mutex);
    if (!current().backend)
        current().backend = std::make_shared<ZLibFtdiBackend>();
    return current().backend;
}

void ZUsbBackend::setInstance(std::shared_ptr<ZUsbBackend> backend)
{
    const QMutexLocker lock(&current().mutex);
    current().backend = std::move(backend);
}
