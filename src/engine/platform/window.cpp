#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/driver_thread.h"

namespace gm::Window {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kNoDisplay = "no display was found: start the game from a graphical desktop";
constexpr Cell kFirstSize{1280, 720};
constexpr Cell kSmallestSize{320, 200};
constexpr Cell kLargestSize{8192, 8192};

/// A frame handed to the driver's thread, which shows it at its turn on the screen.
enum class Waiting {
    none,
    /// Handed over by this step: the next step waits for it before it draws.
    forNextStep,
    /// Left by a step that did not wait for it: the next wait for a frame does.
    overdue,
};

struct State {
    SDL_Window* window = nullptr;
    /// Made and used on the driver's thread only.
    SDL_Renderer* device = nullptr;
    SDL_Cursor* cursor = nullptr;
    bool opened = false;
    Cell resolution = kFirstSize;
    bool offscreen = false;
    bool fullScreen = false;
    bool forcedWindowed = false;
    bool cursorLocked = false;
    Bitmap cursorImage;
    Cell hotSpot{0, 0};
    int frameCap = 60;
    Waiting waiting = Waiting::none;
} state;

/// The frames on their way to the screen, which the driver's thread shows.
struct Showing {
    std::mutex mutex;
    std::condition_variable shown;
    /// The turn of the frame shown last.
    Clock::time_point lastTurn;
    /// Handed over and not shown yet.
    int waiting = 0;
} showing;

/// Loads the drawing driver beside the rest of the start; see `StartLoadingDriver`.
struct DriverLoader {
    std::thread thread;
    /// Keep the driver loaded until the window has it too.
    Display* display = nullptr;
    void* library = nullptr;

    ~DriverLoader() { Release(); }

    /// Asking a connection of its own for the display's configurations makes the driver load, with all of
    /// its libraries: that is most of the time that a window takes to open.
    void Load() {
        // The library that SDL opens for a window on X.
        library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
        Display* const connection = XOpenDisplay(nullptr);
        if (!connection) return;
        using GetConfigs = void* (*)(Display*, int, int*);
        const auto getConfigs =
            library ? reinterpret_cast<GetConfigs>(dlsym(library, "glXGetFBConfigs")) : nullptr;
        int count = 0;
        void* const configs =
            getConfigs ? getConfigs(connection, DefaultScreen(connection), &count) : nullptr;
        if (configs) XFree(configs);
        display = connection;
    }

    /// Closing the connection unloads what only it held.
    void Release() {
        if (!thread.joinable()) return;
        thread.join();
        if (display) XCloseDisplay(std::exchange(display, nullptr));
        if (library) dlclose(std::exchange(library, nullptr));
    }
} driverLoader;

/// The loader lets go of the driver once the renderer has it, or has failed to get it.
struct ReleaseDriverLoader {
    bool armed = true;
    ~ReleaseDriverLoader() {
        if (armed) driverLoader.Release();
    }
};

[[noreturn]] void Fail(const std::string& what) {
    throw DisplayError(what + ": " + SDL_GetError());
}

void StartVideo() {
    if (state.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Probing for Wayland outside a login session prints an error of its own.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && !SDL_getenv("XDG_RUNTIME_DIR")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DisplayError(kNoDisplay);

    // With no display SDL falls back on a driver that shows nothing, and the game would run unseen.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver == "offscreen" || driver == "dummy" || driver == "evdev";
    if (unseen && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(kNoDisplay);
    }
    if (driver == "offscreen") state.offscreen = true;
}

/// Light needs blend modes that the software renderer lacks, so only these will do.
SDL_Renderer* CreateDevice() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    for (const std::string_view wanted : {"opengles2", "opengl"}) {
        for (int index = 0; index < SDL_GetNumRenderDrivers(); ++index) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(index, &info) != 0 || info.name != wanted) continue;
            if (SDL_Renderer* device = SDL_CreateRenderer(state.window, index, 0)) return device;
        }
    }
    Fail("the display cannot draw with OpenGL");
}

bool OnDisplay() {
    return IsOpen() && !state.offscreen;
}

/// A window larger than the screen would hang over its edges, with its title bar out of reach: it shrinks to
/// fit, keeping its shape. The resolution asked for stays as it was, for a larger screen.
Cell FittedToScreen(Cell size) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(state.window), &usable) != 0) return size;
    const float scale = std::min({1.f, float(usable.w) / float(size.x), float(usable.h) / float(size.y)});
    return {int(float(size.x) * scale), int(float(size.y) * scale)};
}

/// On X a full screen is granted by the window manager. Where none runs, nobody answers the request: the
/// window keeps its size while the game would draw for the whole screen.
bool HasWindowManager() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(state.window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* const display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &left, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return found;
}

/// Without a window manager the window covers the screen itself, which is all that full screen means there.
void CoverScreen() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(state.window), &bounds) != 0) return;
    SDL_SetWindowBordered(state.window, SDL_FALSE);
    SDL_SetWindowPosition(state.window, bounds.x, bounds.y);
    SDL_SetWindowSize(state.window, bounds.w, bounds.h);
}

void ApplyMode() {
    if (!OnDisplay()) return;
    const bool managed = HasWindowManager();
    SDL_SetWindowFullscreen(state.window, IsFullScreen() && managed ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (IsFullScreen()) {
        if (!managed) CoverScreen();
        return;
    }
    SDL_SetWindowBordered(state.window, SDL_TRUE);
    const Cell size = FittedToScreen(state.resolution);
    SDL_SetWindowSize(state.window, size.x, size.y);
    SDL_SetWindowPosition(state.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Clock::duration FramePeriod() {
    return std::chrono::nanoseconds(std::chrono::seconds(1)) / state.frameCap;
}

/// The next turn on the grid of the frame cap's beat, which a late frame is not caught up with: that would
/// show as a burst of speed.
Clock::time_point NextTurn(Clock::duration period) {
    const std::lock_guard lock(showing.mutex);
    return showing.lastTurn = std::max(showing.lastTurn + period, Clock::now());
}

/// On the driver's thread: shows the frame drawn, at its turn when it has one.
void ShowFrame(std::optional<Clock::duration> period) {
    if (period) {
        // Ends the frame, so that the driver draws it while this thread sleeps.
        SDL_RenderFlush(state.device);
        using Flush = void (*)();
        static const auto flush = reinterpret_cast<Flush>(SDL_GL_GetProcAddress("glFlush"));
        if (flush) flush();
        std::this_thread::sleep_until(NextTurn(*period));
    }
    SDL_RenderPresent(state.device);
    const std::lock_guard lock(showing.mutex);
    --showing.waiting;
    showing.shown.notify_all();
}

int FramesWaiting() {
    const std::lock_guard lock(showing.mutex);
    return showing.waiting;
}

void WaitUntilShown() {
    std::unique_lock lock(showing.mutex);
    showing.shown.wait(lock, [] { return showing.waiting == 0; });
}

/// SDL's renderer answers some window events by drawing, on the thread that queues them: they are held
/// back from the queue and queued again on the driver's thread.
int HoldBackWindowEvents(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT || DriverThread::IsCurrent()) return 1;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: break;
        default: return 1;
    }
    DriverThread::Post([held = *event]() mutable { SDL_PushEvent(&held); });
    return 0;
}

void ApplyCursorImage() {
    Bitmap& image = state.cursorImage;
    if (!OnDisplay() || image.pixels.empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, state.hotSpot.x, state.hotSpot.y);
    SDL_FreeSurface(surface);
    if (!cursor) return;
    SDL_SetCursor(cursor);
    if (state.cursor) SDL_FreeCursor(state.cursor);
    state.cursor = cursor;
}

void ApplyCursorLock() {
    if (!OnDisplay()) return;
    SDL_ShowCursor(state.cursorLocked ? SDL_DISABLE : SDL_ENABLE);
    SDL_SetWindowMouseGrab(state.window, state.cursorLocked ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

void UseOffscreen() {
    state.offscreen = true;
}

void StartLoadingDriver() {
    if (state.offscreen || IsOpen() || driverLoader.thread.joinable()) return;
    // Two threads on the display need this before either calls anything else of X.
    XInitThreads();
    driverLoader.thread = std::thread(&DriverLoader::Load, &driverLoader);
}

void Open() {
    if (IsOpen()) return;
    ReleaseDriverLoader release;
    StartVideo();
    // An offscreen window cannot be resized: pictures go to a texture of the wanted size instead.
    const Cell size = state.offscreen ? kSmallestSize : state.resolution;
    // Hidden until its mode is set, which needs to know whether a window manager runs.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    // Asking for the renderer's own kind of context spares it making the window a second time.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Nothing is drawn by depth, and the window's depth buffer would take about four bytes a pixel.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_SetEventFilter(HoldBackWindowEvents, nullptr);
    state.window =
        SDL_CreateWindow("Gravemire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!state.window) Fail("the window could not be opened");
    // The renderer's context is current on the thread that makes it, which is then the only one to draw. It
    // is made there while the game goes on; should it fail, the frame's end says so.
    release.armed = false;
    DriverThread::Post([] {
        const ReleaseDriverLoader releaseOnceMade;
        state.device = CreateDevice();
    });
    state.opened = true;
    SDL_SetWindowMinimumSize(state.window, kSmallestSize.x, kSmallestSize.y);
    if (IsFullScreen()) ApplyMode();
    SDL_ShowWindow(state.window);
    ApplyCursorImage();
    ApplyCursorLock();
}

bool IsOpen() {
    return state.opened;
}

bool IsOffscreen() {
    return state.offscreen;
}

Cell Size() {
    Cell size = state.resolution;
    if (OnDisplay()) SDL_GetWindowSize(state.window, &size.x, &size.y);
    return size;
}

Cell DisplaySize() {
    SDL_DisplayMode mode;
    if (!OnDisplay() || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(state.window), &mode) != 0) {
        return state.resolution;
    }
    return {mode.w, mode.h};
}

void SetResolution(int width, int height, bool fullScreen) {
    Cell resolution{std::clamp(width, kSmallestSize.x, kLargestSize.x),
                    std::clamp(height, kSmallestSize.y, kLargestSize.y)};
    // The picture in memory stands for a display, whose mode full screen keeps.
    if (state.offscreen && fullScreen) resolution = state.resolution;
    if (resolution == state.resolution && fullScreen == state.fullScreen) return;
    state.resolution = resolution;
    state.fullScreen = fullScreen;
    ApplyMode();
}

void SetFullScreen(bool fullScreen) {
    SetResolution(state.resolution.x, state.resolution.y, fullScreen);
}

bool IsFullScreen() {
    return state.fullScreen && !state.forcedWindowed;
}

void ForceWindowed() {
    state.forcedWindowed = true;
    ApplyMode();
}

void SetFrameCap(int framesPerSecond) {
    state.frameCap = std::max(framesPerSecond, 1);
}

int FrameCap() {
    return state.frameCap;
}

void Present() {
    Open();
    // A caller that never waits for the next frame has each frame shown once drawn, on top of the one before.
    const bool atTurn = OnDisplay() && FramesWaiting() == 0;
    state.waiting = atTurn ? Waiting::forNextStep : Waiting::none;
    {
        const std::lock_guard lock(showing.mutex);
        ++showing.waiting;
    }
    const std::optional<Clock::duration> period = atTurn ? std::optional(FramePeriod()) : std::nullopt;
    DriverThread::Post([period] { ShowFrame(period); });
}

void ShowWaitingFrame() {
    WaitUntilShown();
    state.waiting = Waiting::none;
    DriverThread::RethrowFailure();
}

void WaitForNextFrame() {
    switch (std::exchange(state.waiting, Waiting::none)) {
        case Waiting::forNextStep: state.waiting = Waiting::overdue; return;
        case Waiting::overdue: return WaitUntilShown();
        case Waiting::none: break;
    }
    WaitUntilShown();
    std::this_thread::sleep_until(NextTurn(FramePeriod()));
}

void SetCursor(const Bitmap& image, int scale, Cell hotSpot) {
    Bitmap& enlarged = state.cursorImage = Bitmap(image.width * scale, image.height * scale);
    for (int y = 0; y < enlarged.height; ++y) {
        for (int x = 0; x < enlarged.width; ++x) enlarged.At(x, y) = image.At(x / scale, y / scale);
    }
    state.hotSpot = hotSpot;
    ApplyCursorImage();
}

void SetCursorLocked(bool locked) {
    if (locked == state.cursorLocked) return;
    state.cursorLocked = locked;
    ApplyCursorLock();
}

bool IsCursorLocked() {
    return state.cursorLocked;
}

SDL_Renderer* Device() {
    return state.device;
}

}  // namespace gm::Window
