#include "board/profiles/profile_paths.h"

#include "platform/strings.h"

bool IsProfileNameAcceptable(const CHAR16 *name) {
  if (name == nullptr || name[0] == 0) return false;
  for (const CHAR16 *at = name; *at != 0; ++at)
    if (*at == u'\\' || *at == u'/' || *at == u':') return false;
  return true;
}

void ProfilePathUp(CHAR16 *path) {
  const UINTN length = StrLen(path);
  if (length < 2) return;
  // From the character before the final backslash back to the one before.
  UINTN cut = length - 1;
  while (cut > 0 && path[cut - 1] != u'\\') --cut;
  if (cut == 0) return;
  path[cut] = 0;
}

bool JoinProfilePath(CHAR16 *out, UINTN capacity, const CHAR16 *folder, const CHAR16 *name, const CHAR16 *suffix) {
  if (StrLen(folder) + StrLen(name) + StrLen(suffix) >= capacity) return false;
  StrCpyS(out, capacity, folder);
  StrCatS(out, capacity, name);
  StrCatS(out, capacity, suffix);
  return true;
}

bool ProfilePathInto(CHAR16 *path, const CHAR16 *name) {
  CHAR16 joined[kProfilePathChars] = {};
  if (!JoinProfilePath(joined, kProfilePathChars, path, name, u"\\")) return false;
  StrCpyS(path, kProfilePathChars, joined);
  return true;
}
