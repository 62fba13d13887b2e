#pragma once

#include <QObject>
#include <QPointer>

/// A pointer that turns null when its object is destroyed. Unlike QPointer it also takes an interface that a QObject
/// implements, and can tell a destroyed object from none. An object that is no QObject must outlive it.
template <typename T>
class ZCommandTarget
{
public:
    ZCommandTarget(T *target = nullptr)
        : m_target(target)
        , m_object(dynamic_cast<const QObject *>(target))
        , m_watched(!m_object.isNull())
    {
    }

    /// Whether there was an object and it has been destroyed.
    bool isGone() const { return m_watched && m_object.isNull(); }
    T *get() const { return isGone() ? nullptr : m_target; }
    T *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// Whether both point at one living object.
    bool isSameAs(const ZCommandTarget &other) const { return get() && get() == other.get(); }

private:
    T *m_target;
    QPointer<const QObject> m_object;
    bool m_watched;
};
