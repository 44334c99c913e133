#include <windows.h>

#include "RendererName.hpp"

namespace {

using GetString = const unsigned char*(WINAPI*)(unsigned int);
constexpr unsigned int kGlRenderer = 0x1F01;

}  // namespace

std::string RendererName() {
    // SDL loaded opengl32.dll for the window; asking for its handle does not load it again.
    HMODULE gl = GetModuleHandleA("opengl32.dll");
    if (gl == nullptr) return "unknown";
    auto getString =
        reinterpret_cast<GetString>(reinterpret_cast<void*>(GetProcAddress(gl, "glGetString")));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}
