#include "ProcessMemory.hpp"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        long kilobytes = -1;
        fields >> kilobytes;
        return kilobytes;
    }
    return -1;
}

long HeapInUseKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long HeapArenaKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.arena / 1024);
}
