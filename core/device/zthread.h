#pragma once

#include "core/zmarviloxglobal.h"

#include <QThread>

/// The base of all worker threads of the device layer.
///
/// A QThread that is destroyed while it runs aborts the program. This one waits up to ten seconds
/// and then terminates the thread. That is a last resort, because the members of the derived class
/// are gone by then: every derived class stops its loop and waits in its own destructor.
class ZMARVILOX_EXPORT ZThread : public QThread
{
    Q_OBJECT

public:
    explicit ZThread(QObject *parent = nullptr);
    ~ZThread() override;
};
