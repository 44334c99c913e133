// How much memory the running game holds: its resident set as the kernel reports it.
#pragma once

// VmRSS of this process in kilobytes, from /proc/self/status; -1 when it cannot be read.
long ResidentKilobytes();
