// On Windows the memory figures are the working set only: the C heap's own counters and
// /proc are glibc's and Linux's. The long memory run is measured on Linux (bench/run).
#include <windows.h>
// psapi.h needs the types windows.h declares first.
#include <psapi.h>

#include "ProcessMemory.hpp"

namespace {

constexpr long kBytesPerKilobyte = 1024;

}  // namespace

long ResidentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return -1;
    return static_cast<long>(counters.WorkingSetSize / kBytesPerKilobyte);
}

long HeapInUseKilobytes() {
    return -1;
}

long HeapArenaKilobytes() {
    return -1;
}

MappingKilobytes HeapMappingKilobytes() {
    return MappingKilobytes{};
}
