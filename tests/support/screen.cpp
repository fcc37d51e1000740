#include "support/screen.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace gm {
namespace {

/// The game opens one window, and SDL numbers windows from one.
constexpr Uint32 kMostWindowIds = 16;

}  // namespace

Pixel PixelOnScreen(Cell pixel) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Found without asking the driver's thread, which may be waiting to show a frame.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; !window && id <= kMostWindowIds; ++id) window = SDL_GetWindowFromID(id);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        throw std::runtime_error("the game has no window on an X server");
    XImage* const image =
        XGetImage(info.info.x11.display, info.info.x11.window, pixel.x, pixel.y, 1, 1, AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("the X server gave no picture of the window");
    const unsigned long value = XGetPixel(image, 0, 0);
    const auto channel = [value](unsigned long mask) {
        unsigned long bits = value & mask;
        for (; mask && !(mask & 1); mask >>= 1) bits >>= 1;
        return static_cast<uint8_t>(bits);
    };
    const Pixel seen{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask), 255};
    XDestroyImage(image);
    return seen;
}

}  // namespace gm
