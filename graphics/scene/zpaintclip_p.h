#pragma once

#include <QPaintEngine>
#include <QPainter>

/// While it lives, clips a painter that has no clip to all of its device, which changes nothing that is drawn.
///
/// Without a clip, the raster engine blends the pixels of thin lines one by one; within a clip rectangle it writes
/// them directly, some forty times as fast. Unclipped, the outlines of 500 channels took 50 ms.
class ZDeviceClip
{
public:
    explicit ZDeviceClip(QPainter *painter)
    {
        if (!painter->isActive() || painter->hasClipping() || painter->paintEngine()->type() != QPaintEngine::Raster)
            return;
        bool invertible = false;
        const QTransform toLogical = painter->combinedTransform().inverted(&invertible);
        if (!invertible)
            return;
        const QPaintDevice *device = painter->device();
        painter->setClipRect(toLogical.mapRect(QRectF(0, 0, device->width(), device->height())));
        m_painter = painter;
    }

    ~ZDeviceClip()
    {
        if (m_painter)
            m_painter->setClipping(false);
    }

    ZDeviceClip(const ZDeviceClip &) = delete;
    ZDeviceClip &operator=(const ZDeviceClip &) = delete;

private:
    QPainter *m_painter = nullptr;
};
