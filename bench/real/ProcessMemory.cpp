/*
 * Reads memory figures in kilobytes from two sources: text under /proc/self, scanned line by line,
 * and glibc's allocator counters. The smaps scan carries a flag from line to line that tells
 * whether the current fields belong to the heap mapping.
 */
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
    // hblkhd adds the blocks malloc got through mmap, which uordblks does not count.
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long HeapArenaKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.arena / 1024);
}

namespace {

// A mapping's first line in smaps is "start-end perms offset dev inode [name]"; its fields
// ("Size:", "Rss:", ...) follow on lines of their own.
bool IsMappingLine(const std::string& line) {
    const std::size_t dash = line.find('-');
    const std::size_t space = line.find(' ');
    if (dash == 0 || dash == std::string::npos || space == std::string::npos || dash > space) {
        return false;
    }
    // In "5a0-5c0 rw-p" the first character outside the set is the space at index 7, so the line
    // passes; any other character before the space rejects it.
    return line.find_first_not_of("0123456789abcdef-") == space;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

MappingKilobytes HeapMappingKilobytes() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    MappingKilobytes heap;
    while (std::getline(smaps, line)) {
        if (IsMappingLine(line)) {
            // Each mapping line sets the flag anew, so the fields of mappings after the heap are
            // skipped.
            inHeap = EndsWith(line, "[heap]");
            continue;
        }
        if (!inHeap) continue;
        std::istringstream fields(line);
        std::string name;
        long kilobytes = -1;
        fields >> name >> kilobytes;
        if (name == "Size:") heap.size = kilobytes;
        if (name == "Rss:") heap.resident = kilobytes;
    }
    return heap;
}
