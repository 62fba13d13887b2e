#pragma once

/// Makes a write beyond the file-size limit of the process (as set by "ulimit -f") fail as a write to a full disk does,
/// where the system would otherwise end the program. The recorders then tell the failure and keep what they have
/// written.
void failWritesBeyondFileSizeLimit();
