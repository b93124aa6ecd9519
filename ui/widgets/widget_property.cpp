#include "ui/widgets/widget_property.h"

#include "platform/byte_reader.h"
#include "platform/memory.h"

const PropertyRecord *FindProperty(const PropertyRecord *list, WidgetProperty id) {
  for (const PropertyRecord *record = list; record != nullptr; record = record->Next) {
    if (record->Id == static_cast<UINT32>(id)) return record;
  }
  return nullptr;
}

UINT32 PropertyU32(const PropertyRecord &record) {
  const auto bytes = record.Value();
  ByteReader in(bytes);
  UINT32 value = 0;
  for (UINTN i = 0; i < sizeof(value) && i < bytes.size(); ++i) value |= static_cast<UINT32>(in.U8()) << (8 * i);
  return value;
}

std::optional<UINT32> FindPropertyU32(const PropertyRecord *list, WidgetProperty id) {
  const PropertyRecord *record = FindProperty(list, id);
  if (record == nullptr) return std::nullopt;
  return PropertyU32(*record);
}

bool CopyPropertyBlock(const PropertyRecord &record, void *out, UINTN size) {
  const auto bytes = record.Value();
  if (bytes.size() >= size) {
    CopyMem(out, bytes.data(), size);
    return true;
  }
  if (bytes.size() != sizeof(void *)) return false;
  const void *source = nullptr;
  CopyMem(&source, bytes.data(), sizeof(source));
  if (source == nullptr) return false;
  CopyMem(out, source, size);
  return true;
}
