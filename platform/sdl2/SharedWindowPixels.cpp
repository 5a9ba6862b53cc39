/*
 * Draws a window's picture in a System V shared memory segment that the X server also maps, then
 * has the server copy the changed parts to the window. For builds the state in X step by step;
 * when a step fails it returns null, and X's destructor undoes what was done so far. The caller
 * writes through Pixels, using Pitch and Format to find its way, and hands the changed rectangles
 * to Show. Show ends with a round trip to the server, so that drawing and the server's reading
 * take turns.
 */
#include "platform/sdl2/SharedWindowPixels.h"

#include <SDL_endian.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <climits>

#include "platform/sdl2/XErrorTrap.h"

struct SharedWindowPixels::X {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  Uint32 black = 0;
  std::vector<XRectangle> clip;  // kept between shows, so that a show allocates nothing

  // Runs for a half-built X too, so each step first checks that its resource was obtained. The
  // server lets go of the segment first, and the sync makes sure it has done so before our own
  // mapping goes.
  ~X() {
    if (attached) {
      XShmDetach(display, &segment);
      XSync(display, False);
    }
    if (image) {
      image->data = nullptr;  // the segment's, not Xlib's to free
      XDestroyImage(image);
    }
    // shmat reports failure as the address -1, not as null, so either value means that nothing is
    // mapped.
    if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
    if (gc) XFreeGC(display, gc);
  }
};

std::unique_ptr<SharedWindowPixels> SharedWindowPixels::For(SDL_Window* window, int width, int height) {
  if (!window || width <= 0 || height <= 0) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  if (!XShmQueryExtension(display)) return nullptr;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual) return nullptr;

  auto x = std::make_unique<X>();
  x->display = display;
  x->window = info.info.x11.window;
  // Makes only the image's description. Its data stays null for now, because the segment's size
  // depends on the bytes_per_line that Xlib chooses here.
  x->image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                             &x->segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!x->image) return nullptr;
  constexpr int kHostByteOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  if (x->image->bits_per_pixel != 32 || x->image->byte_order != kHostByteOrder) return nullptr;
  const auto red = static_cast<Uint32>(attributes.visual->red_mask);
  const auto green = static_cast<Uint32>(attributes.visual->green_mask);
  const auto blue = static_cast<Uint32>(attributes.visual->blue_mask);
  // A window of depth 32 (one a compositing desktop blends) takes the remaining byte as its
  // alpha: every pixel, black ones included, must set it to show.
  const Uint32 alpha = attributes.depth == 32 ? ~(red | green | blue) : 0;
  // With masks 0xFF0000, 0xFF00 and 0xFF, a window of depth 32 gets alpha 0xFF000000, and black is
  // that value; at depth 24 alpha and black are both 0.
  x->format = SDL_MasksToPixelFormatEnum(32, red, green, blue, alpha);
  if (x->format == SDL_PIXELFORMAT_UNKNOWN) return nullptr;
  x->black = alpha;
  // Rows may be padded, so the size comes from bytes_per_line and not from the width. Both factors
  // are widened first, so that the product is not computed in int.
  const std::size_t bytes = static_cast<std::size_t>(x->image->bytes_per_line) * static_cast<std::size_t>(height);
  x->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (x->segment.shmid < 0) return nullptr;
  x->segment.shmaddr = static_cast<char*>(shmat(x->segment.shmid, nullptr, 0));
  if (x->segment.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(x->segment.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  x->image->data = x->segment.shmaddr;
  x->segment.readOnly = True;
  {
    // A server on another machine, or one that may not read our memory, refuses the segment.
    XErrorTrap trap(display);
    // XShmAttach only queues the request, so its result does not say whether the server agreed.
    // Refused waits for the answer, which also means that the server has attached before the
    // segment is marked for removal below.
    x->attached = XShmAttach(display, &x->segment) != 0 && !trap.Refused();
  }
  // Marked for removal at once: it goes when the last of us and the server lets go, even if we crash.
  shmctl(x->segment.shmid, IPC_RMID, nullptr);
  if (!x->attached) return nullptr;
  x->gc = XCreateGC(display, x->window, 0, nullptr);
  if (!x->gc) return nullptr;
  return std::unique_ptr<SharedWindowPixels>(new SharedWindowPixels(std::move(x)));
}

SharedWindowPixels::SharedWindowPixels(std::unique_ptr<X> x) : m_x(std::move(x)) {}
SharedWindowPixels::~SharedWindowPixels() = default;

int SharedWindowPixels::Width() const { return m_x->image->width; }
int SharedWindowPixels::Height() const { return m_x->image->height; }
int SharedWindowPixels::Pitch() const { return m_x->image->bytes_per_line; }
std::uint8_t* SharedWindowPixels::Pixels() const { return reinterpret_cast<std::uint8_t*>(m_x->image->data); }
Uint32 SharedWindowPixels::Format() const { return m_x->format; }

void SharedWindowPixels::Clear() {
  for (int y = 0; y < Height(); ++y) {
    // Goes row by row with Pitch, since a row may be longer in memory than Width pixels.
    auto* row = reinterpret_cast<Uint32*>(Pixels() + static_cast<std::ptrdiff_t>(y) * Pitch());
    std::fill(row, row + Width(), m_x->black);
  }
}

void SharedWindowPixels::Show(std::span<const SDL_Rect> rects) {
  std::vector<XRectangle>& clip = m_x->clip;
  clip.clear();
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const SDL_Rect& r : rects) {
    const int l = std::max(r.x, 0), t = std::max(r.y, 0);
    const int rr = std::min(r.x + r.w, Width()), b = std::min(r.y + r.h, Height());
    // Drops rectangles that are empty or wholly outside; their negative sizes would wrap in
    // XRectangle's unsigned fields. One at x -5 with width 20 is kept as x 0 with width 15.
    if (rr <= l || b <= t) continue;
    clip.push_back(XRectangle{static_cast<short>(l), static_cast<short>(t), static_cast<unsigned short>(rr - l),
                              static_cast<unsigned short>(b - t)});
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, rr);
    bottom = std::max(bottom, b);
  }
  // With nothing to show, the bounds still hold INT_MAX and INT_MIN and describe no box.
  if (clip.empty()) return;
  Display* d = m_x->display;
  XSetClipRectangles(d, m_x->gc, 0, 0, clip.data(), static_cast<int>(clip.size()), Unsorted);
  // The put covers the box around all the rectangles, and the clip list limits what reaches the
  // window. Two 10 x 10 rectangles at (0, 0) and (90, 90) make a box of 100 x 100, of which only
  // those 200 pixels change.
  XShmPutImage(d, m_x->window, m_x->gc, m_x->image, left, top, left, top, static_cast<unsigned>(right - left),
               static_cast<unsigned>(bottom - top), False);
  // The server reads the segment while it handles the put: once it has answered, the next
  // frame may write there.
  XSync(d, False);
}
