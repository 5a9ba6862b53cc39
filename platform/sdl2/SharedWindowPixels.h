// A window's 32-bit pixels in memory shared with the X server (MIT-SHM), shown with one clip
// list and one put however many rectangles changed. SDL's window surface sends a put for
// each rectangle, a few hundred a frame for the saver's scene, and Xlib's locking and SDL's
// clipping of each measured as a tenth of the saver's time; the server then also copies
// each rectangle on its own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class SharedWindowPixels {
 public:
  // Pixels for the window at this size in window pixels. Null where the window is not an X
  // window, the server shares no memory with us (a remote display, or one without MIT-SHM) or
  // the window's visual is not 32 bits a pixel in this processor's byte order: SDL's window
  // surface serves then.
  static std::unique_ptr<SharedWindowPixels> For(SDL_Window* window, int width, int height);
  SharedWindowPixels(const SharedWindowPixels&) = delete;
  SharedWindowPixels& operator=(const SharedWindowPixels&) = delete;
  ~SharedWindowPixels();

  int Width() const;
  int Height() const;
  int Pitch() const;
  std::uint8_t* Pixels() const;
  // The pixels' layout, as an SDL_PIXELFORMAT_ value.
  Uint32 Format() const;

  // Makes every pixel black (not yet shown).
  void Clear();
  // Shows these rectangles of the pixels (clipped to them) in the window, and returns once
  // the server has read them: the pixels may be written again then.
  void Show(std::span<const SDL_Rect> rects);

 private:
  struct X;
  explicit SharedWindowPixels(std::unique_ptr<X> x);
  std::unique_ptr<X> m_x;
};
