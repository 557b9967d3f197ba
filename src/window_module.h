#pragma once
// The SDL window lives in a module of its own (velmoran_window.so beside
// the program), loaded the first time a window is wanted, so that a
// headless run never loads SDL.
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/backends/sdl_backend.h"

namespace vm {

// The window backend, or nullptr with `error` saying why the module could
// not be loaded.
std::unique_ptr<Backend> open_window_module(const WindowOptions& options, std::string& error);

}  // namespace vm
