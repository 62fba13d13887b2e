#include "host/common/filesizelimit.h"

#include <csignal>

void failWritesBeyondFileSizeLimit()
{
    // Ignored, SIGXFSZ leaves the write to fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}
