/*
 * Flattens a store's variables into a binary file and rebuilds a store from it. A record is the
 * name's length, the name, GUID, attributes, data size and data, one after another. There is no
 * header or record count, so the end of the file ends the list. The writer and the reader must
 * keep the same field order and widths, because nothing in the file describes them.
 */
#include "tests/core/save/store_file.h"

#include <fstream>

namespace {

template <typename T>
void Put(std::ofstream &out, const T &value) {
  // Raw object bytes in the host's layout and byte order, so T must be trivially copyable.
  out.write(reinterpret_cast<const char *>(&value), sizeof(value));
}
template <typename T>
bool Get(std::ifstream &in, T &value) {
  return static_cast<bool>(in.read(reinterpret_cast<char *>(&value), sizeof(value)));
}

}  // namespace

void WriteStoreFile(const sim::Store &store, const std::string &path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const sim::StoredVariable &v : store.Variables) {
    Put(out, static_cast<UINT32>(v.Name.size()));
    // The length counts UTF-16 units and a unit takes two bytes: a four-letter name stores 4, then
    // 8 bytes.
    out.write(reinterpret_cast<const char *>(v.Name.data()), static_cast<std::streamsize>(v.Name.size() * 2));
    Put(out, v.Guid);
    Put(out, v.Attributes);
    Put(out, static_cast<UINT32>(v.Data.size()));
    out.write(reinterpret_cast<const char *>(v.Data.data()), static_cast<std::streamsize>(v.Data.size()));
  }
}

std::shared_ptr<sim::Store> ReadStoreFile(const std::string &path) {
  auto store = std::make_shared<sim::Store>();
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened fails this first read, which gives an empty store.
  for (UINT32 nameLength = 0; Get(in, nameLength);) {
    sim::StoredVariable v;
    v.Name.resize(nameLength);
    in.read(reinterpret_cast<char *>(v.Name.data()), static_cast<std::streamsize>(nameLength) * 2);
    UINT32 size = 0;
    Get(in, v.Guid);
    Get(in, v.Attributes);
    Get(in, size);
    v.Data.resize(size);
    in.read(reinterpret_cast<char *>(v.Data.data()), static_cast<std::streamsize>(size));
    // A failed stream fails its later reads too, so one check covers the record; a cut-off record
    // is dropped and those before it are kept.
    if (!in) break;
    store->Variables.push_back(std::move(v));
  }
  return store;
}
