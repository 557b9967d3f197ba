#include "window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vm {

namespace {

// Beside the running program (a build), else where an installed tree
// keeps it (PREFIX/lib/velmoran for PREFIX/bin/velmoran), wherever the
// program was started from.
std::string module_path() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path dir = error ? std::filesystem::path(".") : program.parent_path();
    const std::filesystem::path beside = dir / "velmoran_window.so";
    const std::filesystem::path installed = dir / ".." / "lib" / "velmoran" / "velmoran_window.so";
    return (std::filesystem::exists(beside, error) || !std::filesystem::exists(installed, error) ? beside : installed)
        .string();
}

}  // namespace

std::unique_ptr<Backend> open_window_module(const WindowOptions& options, std::string& error) {
    const std::string path = module_path();
    // Never closed: the backend's code must outlive it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = "cannot load the window module (" + std::string(why ? why : path) + ")";
        return nullptr;
    }
    using Make = Backend* (*)(const WindowOptions*);
    const auto make = reinterpret_cast<Make>(dlsym(module, "velmoran_make_window"));
    if (!make) {
        error = "the window module " + path + " has no velmoran_make_window";
        return nullptr;
    }
    return std::unique_ptr<Backend>(make(&options));
}

}  // namespace vm
