// zumbly-dib: shows a picture's header as the loader leaves it, or writes
// the loaded picture as an uncompressed BMP file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/PackedDib.h"

#if ZUMBLY_HAVE_PROGRAM_RESOURCES
#include "res/ProgramResources.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: zumbly-dib info FILE\n"
    "       zumbly-dib convert IN OUT.bmp\n"
    "FILE and IN are bitmap files, or #N for the program's bitmap resource N.\n";

// "#113" names resource 113; anything else is a file name (or a resource name).
bool ParseName(const std::string& arg, ResName& out) {
  // A lone "#" fails the size test and is taken as a name rather than as a number with no digits.
  if (arg.size() > 1 && arg[0] == '#') {
    char* end = nullptr;
    // strtol reports overflow only through errno and leaves it alone on success, so an old value
    // has to be cleared first.
    errno = 0;
    const long id = std::strtol(arg.c_str() + 1, &end, 10);
    // The whole rest of the argument must be a number from 0 to 65535: "#113" passes, "#11x" stops
    // at the x, and "#70000" is out of range.
    if (*end != '\0' || errno != 0 || id < 0 || id > 65535) return false;
    out = ResName(static_cast<int>(id));
    return true;
  }
  out = ResName(arg);
  return true;
}

PackedDibPtr Load(const std::string& arg) {
  // The 0 is only a placeholder; ParseName replaces it whenever it returns true.
  ResName name(0);
  if (!ParseName(arg, name)) {
    std::fprintf(stderr, "zumbly-dib: %s: not a resource number\n", arg.c_str());
    return nullptr;
  }
  PackedDibPtr dib(LoadPackedDib(name));
  if (!dib) {
    if (name.IsId())
      std::fprintf(stderr, "zumbly-dib: %s: no such bitmap resource, or it is not a readable picture\n", arg.c_str());
    else
      std::fprintf(stderr, "zumbly-dib: %s: cannot be opened, or is not a readable bitmap\n", arg.c_str());
  }
  return dib;
}

int Info(const std::string& arg) {
  PackedDibPtr dib = Load(arg);
  if (!dib) return 1;
  // The header is the start of the loaded block, so h is valid only as long as dib holds that
  // block.
  const BITMAPINFOHEADER& h = *dib;
  std::printf("biSize          %u\n", h.biSize);
  std::printf("biWidth         %d\n", h.biWidth);
  std::printf("biHeight        %d (%s)\n", h.biHeight, h.biHeight < 0 ? "top-down" : "bottom-up");
  std::printf("biPlanes        %u\n", h.biPlanes);
  std::printf("biBitCount      %u\n", h.biBitCount);
  std::printf("biCompression   %u\n", h.biCompression);
  std::printf("biSizeImage     %u\n", h.biSizeImage);
  std::printf("biXPelsPerMeter %d\n", h.biXPelsPerMeter);
  std::printf("biYPelsPerMeter %d\n", h.biYPelsPerMeter);
  std::printf("biClrUsed       %u\n", h.biClrUsed);
  std::printf("biClrImportant  %u\n", h.biClrImportant);
  std::printf("row bytes       %lld\n", static_cast<long long>(DibRowBytes(&h)));
  std::printf("block bytes     %zu\n", DibBlockSize(&h));
  return 0;
}

// Stores v with the low byte first, as BMP files need, whatever the byte order of the machine:
// 1078 (0x436) becomes 36 04 00 00.
void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

int Convert(const std::string& in, const std::string& out) {
  PackedDibPtr dib = Load(in);
  if (!dib) return 1;
  const std::size_t blockBytes = DibBlockSize(dib.get());
  // The remaining bytes start as zero, which leaves the reserved fields at offsets 6 to 9 as the
  // format wants them.
  unsigned char fileHeader[14] = {'B', 'M'};
  // Both fields count from the start of the file, so the 14 bytes of this header are added: a bits
  // offset of 1064 within the block is stored as 1078.
  Put32(fileHeader + 2, static_cast<std::uint32_t>(14 + blockBytes));
  Put32(fileHeader + 10, static_cast<std::uint32_t>(14 + DibBitsOffset(dib.get())));

  // Written beside the target and renamed, so that a failed write never leaves half a file.
  const std::string temp = out + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "zumbly-dib: %s: %s\n", out.c_str(), std::strerror(errno));
    return 1;
  }
  bool ok = std::fwrite(fileHeader, 1, sizeof fileHeader, f) == sizeof fileHeader &&
            std::fwrite(dib.get(), 1, blockBytes, f) == blockBytes;
  // Kept before fclose and remove run, since either may change errno.
  const int writeErr = errno;
  // fclose comes first in the expression so that it runs even after a failed write; buffered data
  // may also fail to reach the disk only here.
  ok = (std::fclose(f) == 0) && ok;
  // The rename is tried only when all the writing succeeded, so with ok still true a failure here
  // is the rename's and errno describes it.
  if (!ok || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "zumbly-dib: %s: %s\n", out.c_str(), std::strerror(ok ? errno : writeErr));
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if ZUMBLY_HAVE_PROGRAM_RESOURCES
  RegisterProgramResources();
#endif
  // With no arguments the command is empty, matches nothing below, and ends in the usage text with
  // status 2.
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "info" && argc == 3) return Info(argv[2]);
  if (command == "convert" && argc == 4) return Convert(argv[2], argv[3]);
  if (command == "-h" || command == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
