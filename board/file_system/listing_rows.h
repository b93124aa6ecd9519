// A folder's listing as the rows of a tool's file browser: each entry's
// modification date, "<DIR>" or its size, and its name, in the columns the
// tool prints them in. The flash tool and the profile page list their
// folders alike.
#pragma once

#include <memory>

#include "board/file_system/directory_listing.h"
#include "platform/pool.h"

struct ListingRows {
  // How a row is printed: from the date, "<DIR>" and the name (%s, %s, %s)
  // for a folder, from the date, the size and the name (%s, %d, %s) for a
  // file.
  struct Format {
    const CHAR16 *Directory = nullptr;
    const CHAR16 *File = nullptr;
  };

  std::unique_ptr<DirectoryListing> Listing;
  PoolPtr<CHAR16 *> Texts;  // Count texts from the pool, one per entry
  UINT32 Count = 0;

  // Takes the listing and writes a row for each entry. FALSE, with nothing
  // kept, when there is no listing or no room for the rows.
  bool Fill(std::unique_ptr<DirectoryListing> listing, const Format &format);
  // Frees the rows and the listing.
  void Clear();
};
