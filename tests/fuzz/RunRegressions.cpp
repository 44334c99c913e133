// Runs a fuzz target on files, as part of the normal test suite: every seed and every input
// that once crashed a reader goes through the target again. Fails when the target breaks
// one of its promises (it aborts) or sets aside one block of memory far larger than its
// input: a reader must check a count against the bytes left before it trusts it.
// Usage: fuzz_regressions_NAME FOLDER_OR_FILE...
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// A reader may expand what it reads (a packed run of 129 bytes from two), never by more.
constexpr std::size_t kMostBytesSetAsidePerByteRead = 128;
constexpr std::size_t kAllocationSlack = std::size_t{1} << 20;

std::atomic<std::size_t> largestAllocation{0};

void* Allocate(std::size_t size) {
    std::size_t largest = largestAllocation.load();
    while (size > largest && !largestAllocation.compare_exchange_weak(largest, size)) {
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& where) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_regular_file(where)) inputs.push_back(where);
    if (std::filesystem::is_directory(where)) {
        for (const auto& entry : std::filesystem::directory_iterator(where)) {
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool RunOne(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = Read(path);
    largestAllocation = 0;
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    const std::size_t allowed = kMostBytesSetAsidePerByteRead * bytes.size() + kAllocationSlack;
    if (largestAllocation > allowed) {
        std::printf("FAIL %s: %zu bytes set aside at once for an input of %zu\n",
                    path.string().c_str(), largestAllocation.load(), bytes.size());
        return false;
    }
    std::printf("ok %s\n", path.string().c_str());
    return true;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

int main(int argc, char** argv) {
    int inputs = 0;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path& path : InputsIn(argv[i])) {
            ++inputs;
            if (!RunOne(path)) ++failures;
        }
    }
    std::printf("%d inputs, %d failed\n", inputs, failures);
    // No input at all is a mistake in the folders given, not a pass.
    return inputs > 0 && failures == 0 ? 0 : 1;
}
