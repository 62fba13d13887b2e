#pragma once

#include "graphics/zgraphicsglobal.h"

#include <QRect>
#include <QRgb>

#include <vector>

class QImage;

/// Smooths an image in integer arithmetic, first along its rows and then along its columns. A pixel at a distance d
/// weighs (radius - d)².
///
/// A blur is a value. Its const functions may run on several threads at once.
class ZGRAPHICS_EXPORT ZGaussBlur
{
public:
    /// Up to here the weighted sum of a colour channel fits 32 unsigned bits.
    static constexpr int MaxRadius = 248;

    explicit ZGaussBlur(int radius);

    int radius() const { return int(m_kernel.size()); }
    /// Held to 0 to MaxRadius. 0 leaves images untouched, and 1 only makes them opaque.
    void setRadius(int radius);
    /// Releases the kernel, which leaves a radius of 0.
    void free();

    /// Blurs \a rect of a 32-bit \a image in place, or all of it for an empty rectangle. Nothing outside counts: the
    /// edges are means of fewer pixels. Alpha is not read, and the result is opaque.
    void apply(QImage *image, const QRect &rect = QRect()) const;

private:
    void horizontalLoop(const QRgb *input, QRgb *output, int width) const;
    QRgb meanAround(const QRgb *pixel, qsizetype stride, int before, int after) const;

    std::vector<quint32> m_kernel; ///< The weights by distance.
    bool m_multithreading;
};
