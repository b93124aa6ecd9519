// The built-in face's bytes come from the assembly file that the build
// writes around the font (see this folder's CMakeLists.txt).
#include "ui/runtime/files/built_in_file.h"

#include "ui/runtime/text/font_files.h"

extern "C" const UINT8 gBuiltInFontBytes[];
extern "C" const UINT64 gBuiltInFontSize;

const BuiltInFile &GetBuiltInFile() {
  static const BuiltInFile file = {kBuiltInFontName, gBuiltInFontBytes, static_cast<UINT32>(gBuiltInFontSize)};
  return file;
}
