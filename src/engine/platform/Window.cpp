/*
 * Opens the SDL window and its OpenGL context, and keeps both until destruction. The constructor
 * starts the subsystems, then makes the window, then the context. A failed step undoes the earlier
 * ones before throwing, because the destructor does not run for a half-built object.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The attributes only affect contexts created afterwards. All three are set on every call, so the
// ES attempt keeps nothing from the core one.
void* CreateContext(SDL_Window* window, int profile, int major, int minor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  return SDL_GL_CreateContext(window);
}

}  // namespace

Window::Window(const WindowOptions& options) {
  // Fingers are pointers of their own; SDL's mouse copies of them would double them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  // Buffer attributes must be set before the window is created, since SDL picks its pixel format
  // then.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    // Copied first, as the cleanup calls may replace SDL's error text.
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open a window: " + error);
  }
  context_ = CreateContext(window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
  if (!context_) context_ = CreateContext(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
  if (!context_) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot create an OpenGL 3.3 or ES 3.0 context: " + error);
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Adaptive vsync where offered, else plain vsync; a failure only costs tearing.
  if (SDL_GL_SetSwapInterval(options.vsync ? -1 : 0) != 0 && options.vsync) SDL_GL_SetSwapInterval(1);
  Log::Info(std::string("window on SDL driver ") + SDL_GetCurrentVideoDriver());
}

// Reverse order of creation: the context goes before its window, and both before video shuts down.
Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

std::pair<int, int> Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

std::pair<int, int> Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::ToggleFullscreen() {
  // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts as
  // full and switches back to windowed.
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
