#pragma once

#include <stdexcept>

#include "engine/base/math.h"
#include "engine/render/bitmap.h"

struct SDL_Renderer;

namespace gm {

/// There is no display, or it cannot be drawn on. The message is written for the player.
class DisplayError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The game's one window. Settings may be changed at any time; it opens when something is first drawn.
namespace Window {

/// Draws into memory instead of on a display. Call it before the window opens.
void UseOffscreen();
/// Begins loading the display's drawing driver on a thread of its own, so that `Open`, called on this
/// thread, finds it loaded. Without it `Open` loads the driver itself.
void StartLoadingDriver();
/// Opens the window unless it is open. Throws `DisplayError`.
void Open();
bool IsOpen();
bool IsOffscreen();

/// The size of the picture in pixels.
Cell Size();
Cell DisplaySize();
/// In a window the resolution is the window's size; full screen keeps the display's own mode.
void SetResolution(int width, int height, bool fullScreen);
void SetFullScreen(bool fullScreen);
bool IsFullScreen();
/// Overrules every request for full screen.
void ForceWindowed();

void SetFrameCap(int framesPerSecond);
int FrameCap();
/// Hands what was drawn to the driver's thread, which shows it: offscreen at once, on a display at its turn
/// while the next step works.
void Present();
/// Sleeps until the frame handed over has been shown; without one, returns. Throws what the driver failed at.
void ShowWaitingFrame();
/// Sleeps until the frame cap lets the next frame begin, unless a frame was just handed over: the next step
/// waits for that one's turn, after its own work.
void WaitForNextFrame();

/// Shows `image`, enlarged `scale` times, as the mouse cursor; `hotSpot` counts from its top left after that.
void SetCursor(const Bitmap& image, int scale, Cell hotSpot);
/// A locked cursor is hidden and kept inside the window.
void SetCursorLocked(bool locked);
bool IsCursorLocked();

/// For the code that draws, on the driver's thread, once the window is open.
SDL_Renderer* Device();

}  // namespace Window
}  // namespace gm
