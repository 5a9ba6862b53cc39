// The dialog faces on Linux: DejaVu Sans, where the distributions put it.
#include "platform/dialogs/FreeTypeGlyphSource.h"

namespace {

// Candidate paths, handed over as a list for any face other than Bold.
const std::filesystem::path kRegularFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};
// Keep this list as long as kRegularFiles: with unequal lengths the conditional in
// OpenDialogGlyphSource would decay to a bare pointer and lose the count.
const std::filesystem::path kBoldFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};

}  // namespace

std::unique_ptr<GlyphSource> OpenDialogGlyphSource(DialogFace face, int pixelSize) {
  const auto file = FreeTypeGlyphSource::FindFile(face == DialogFace::Bold ? kBoldFiles : kRegularFiles);
  return std::make_unique<FreeTypeGlyphSource>(file, pixelSize);
}
