// The dialog faces of a build without FreeType: DejaVu Sans, baked on the build machine.
#include "platform/dialogs/BakedGlyphSource.h"
#include "platform/dialogs/Font.h"

#include <string>

std::unique_ptr<GlyphSource> OpenDialogGlyphSource(DialogFace face, int pixelSize) {
  if (pixelSize != Font::kDialogPixelSize) {
    throw FontError("the baked dialog faces have no size of " + std::to_string(pixelSize) + " pixels");
  }
  return std::make_unique<BakedGlyphSource>(BakedDialogFace(face));
}
