/*
 * Asks the already loaded GL library for its renderer string through a run-time lookup.
 */
#include "RendererName.hpp"

#include <dlfcn.h>

namespace {

using GetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlRenderer = 0x1F01;

}  // namespace

std::string RendererName() {
    void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (gl == nullptr) return "unknown";
    auto getString = reinterpret_cast<GetString>(dlsym(gl, "glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    std::string result = name ? reinterpret_cast<const char*>(name) : "unknown";
    // By now result holds its own copy of the name; this drops the reference dlopen took.
    dlclose(gl);
    return result;
}
