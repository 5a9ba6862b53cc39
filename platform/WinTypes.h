// Basic types, structures and constants of the windowing platform the
// program is written against. Layouts of the on-disk and in-memory picture
// structures are the published ones (little-endian, 40-byte info header).
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// BOOL is a plain int and some calls promise only a non-zero value, so test results against zero
// rather than comparing them with TRUE.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles are distinct opaque pointer types so that they cannot be mixed up.
#define ZUMBLY_DECLARE_HANDLE(name) \
  struct name##__;                  \
  using name = name##__*
// Each line declares a struct that is never defined and a pointer to it, so passing an HDC where
// an HWND is expected does not compile. Going from one kind to another takes a reinterpret_cast,
// as when a class brush is selected as an HGDIOBJ.
ZUMBLY_DECLARE_HANDLE(HWND);
ZUMBLY_DECLARE_HANDLE(HDC);
ZUMBLY_DECLARE_HANDLE(HGDIOBJ);
ZUMBLY_DECLARE_HANDLE(HBITMAP);
ZUMBLY_DECLARE_HANDLE(HPALETTE);
ZUMBLY_DECLARE_HANDLE(HBRUSH);
ZUMBLY_DECLARE_HANDLE(HCURSOR);
ZUMBLY_DECLARE_HANDLE(HICON);
ZUMBLY_DECLARE_HANDLE(HRSRC);
ZUMBLY_DECLARE_HANDLE(HGLOBAL);
ZUMBLY_DECLARE_HANDLE(HINSTANCE);
ZUMBLY_DECLARE_HANDLE(HTASK);
#undef ZUMBLY_DECLARE_HANDLE

// Rectangles and points hold signed 16-bit coordinates; right and bottom are exclusive.
struct RECT {
  // Values outside -32768 to 32767 do not fit: MakeRect narrows its int arguments, so 40000 would
  // be stored as -25536.
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
  // Compares the four edges, so two empty rectangles at different places are unequal.
  friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  std::int16_t cx = 0;
  std::int16_t cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Blue comes first, as in the colour tables of bitmaps. PALETTEENTRY starts with red, so copying
// between the two has to go field by field.
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};
static_assert(sizeof(RGBQUAD) == 4);

// The three-byte colour entry that follows a BITMAPCOREHEADER, with no reserved byte.
struct RGBTRIPLE {
  BYTE rgbtBlue = 0;
  BYTE rgbtGreen = 0;
  BYTE rgbtRed = 0;
};
static_assert(sizeof(RGBTRIPLE) == 3);

// The two WORD fields together fill four bytes, so the DWORDs after them stay aligned and the
// compiler adds no padding.
struct BITMAPINFOHEADER {
  DWORD biSize = 0;
  LONG biWidth = 0;
  // A positive height means the rows are stored bottom-up, a negative one top-down; take the
  // absolute value before using it as a row count.
  LONG biHeight = 0;
  WORD biPlanes = 0;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  // May be zero for BI_RGB pictures, whose size follows from width, height and depth.
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  // Zero stands for the full table of the bit depth, which is 256 entries at 8 bits.
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Room for a full 8-bit colour table is built in, so the structure takes 40 + 1024 = 1064 bytes
// even when fewer colours are used.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};
static_assert(sizeof(BITMAPINFO) == 40 + 4 * 256);

// The older, shorter header with 16-bit dimensions. Its leading size field, 12 instead of 40, is
// what tells a reader which header it has.
struct BITMAPCOREHEADER {
  DWORD bcSize = 0;
  std::int16_t bcWidth = 0;
  std::int16_t bcHeight = 0;
  WORD bcPlanes = 0;
  WORD bcBitCount = 0;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;
// Read as a little-endian WORD: the byte 0x42 ('B') comes first in the file, then 0x4D ('M').
inline constexpr WORD kBitmapFileType = 0x4D42;  // "BM"

inline constexpr UINT DIB_RGB_COLORS = 0;
// The colour table then holds 16-bit indices into the DC's logical palette instead of RGBQUAD
// values.
inline constexpr UINT DIB_PAL_COLORS = 1;

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
  friend bool operator==(const PALETTEENTRY&, const PALETTEENTRY&) = default;
};
static_assert(sizeof(PALETTEENTRY) == 4);

// The array has a fixed 256 entries, but only the first palNumEntries of them count, and that
// number starts at zero.
struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[256];
};

// The peFlags values of a PALETTEENTRY. A reserved entry is meant to be changed while shown, so
// other colours are not matched to it.
inline constexpr BYTE PC_RESERVED = 0x01;
inline constexpr BYTE PC_EXPLICIT = 0x02;
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
// Numbers from here up are free for a program's own messages.
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE kinds.
inline constexpr UINT SIZE_RESTORED = 0;
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
inline constexpr UINT WA_INACTIVE = 0;
inline constexpr UINT WA_ACTIVE = 1;
inline constexpr UINT WA_CLICKACTIVE = 2;

// System commands.
inline constexpr UINT SC_CLOSE = 0xF060;
// The low four bits of a system command's wParam are not part of the command, so mask with 0xFFF0
// before comparing: 0xF063 still means SC_CLOSE.
inline constexpr UINT SC_SCREENSAVE = 0xF140;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
// This is WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000), so a test for a caption
// has to check that both bits are set.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// Dialog template styles.
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_SETFONT = 0x40;

// Button styles.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
// The button kinds are numbers in the low bits, not flags: 0x3 and 0x9 both contain this bit. Mask
// out the kind and compare it whole.
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_GROUPBOX = 0x7;

// Edit styles.
inline constexpr DWORD ES_LEFT = 0x0;
inline constexpr DWORD ES_PASSWORD = 0x20;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;

// Static styles.
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
// Also a number rather than a flag, since 0x3 includes the bit of SS_CENTER.
inline constexpr DWORD SS_ICON = 0x3;

// Dialog results and command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr UINT ID_APP_EXIT = 57665;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
// A reinterpret_cast is not allowed in a constant expression, hence const and not constexpr.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;

// System metrics and parameters.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr UINT SPI_SCREENSAVERRUNNING = 97;

// Sound flags.
inline constexpr UINT SND_SYNC = 0x0000;
// Synchronous play has no bit of its own; it is the absence of this one.
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;
inline constexpr UINT SND_MEMORY = 0x0004;
// Takes effect together with SND_ASYNC, since a looping sound would otherwise never return to its
// caller.
inline constexpr UINT SND_LOOP = 0x0008;
inline constexpr UINT SND_NOSTOP = 0x0010;

// Raster operations and stock objects.
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
// Shares the numbering of the stock brushes but names a palette, so its handle is no brush.
inline constexpr int DEFAULT_PALETTE = 15;

// Virtual keys used by the program and its dialogs.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;

// Message-box styles.
inline constexpr UINT MB_OK = 0x0000;
// The icon is a number in bits 4 to 7: 0x30 contains the bits of both 0x10 and 0x20, so compare
// after masking with 0xF0.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;

// Word packing helpers of the message parameters.
constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The halves are joined as unsigned 32-bit values before widening, so a high word of 0x8000 does
// not spread its sign into a 64-bit LPARAM. A negative coordinate packed here has to be cast back
// to a signed 16-bit value after LOWORD or HIWORD.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}

// Colours as 0x00BBGGRR, as the platform's drawing calls take them.
using COLORREF = DWORD;
// Red sits in the lowest byte: RGB(255, 0, 0) is 0x000000FF and RGB(0, 0, 255) is 0x00FF0000.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// Colours that name an entry of the DC's logical palette, or ask for its nearest entry.
constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
// The top byte is the tag, so GetRValue, GetGValue and GetBValue still return the components here.
// On a PALETTEINDEX colour they would return pieces of the index.
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }
// Its top byte is 0xFF, which none of the colour helpers above produces, so it cannot be mistaken
// for a colour.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

// BeginPaint fills this in, and the same structure goes back to EndPaint, which releases the
// device context.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};
