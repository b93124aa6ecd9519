// Status Code Runtime and the router's listener registration. Every report
// is recorded; a debug string record is decoded through its own header
// sizes, and a record whose sizes claim more bytes than the caller handed
// over is a violation (a listener on a board copies all of them).
#include <cstring>

#include "tests/firmware/machine_impl.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace sim {
namespace {

constexpr UINT32 kStringTypeAscii = 0;
constexpr UINT32 kStringTypeUnicode = 1;
constexpr size_t kStringOffset = sizeof(EFI_STATUS_CODE_DATA) + sizeof(UINT32);  // after StringType
constexpr size_t kLongestText = 4096;

// Whether all of [data, data + size) belongs to some live object.
bool Readable(const void *data, size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  return __asan_region_is_poisoned(const_cast<void *>(data), size) == nullptr;
#else
  (void)data;
  (void)size;
  return true;
#endif
}

std::string ReadText(Machine::Impl &m, const std::vector<UINT8> &record, const void *recordStart) {
  UINT32 stringType = 0;
  std::memcpy(&stringType, record.data() + sizeof(EFI_STATUS_CODE_DATA), sizeof stringType);
  const void *pointer = nullptr;
  std::memcpy(&pointer, record.data() + kStringOffset, sizeof pointer);
  if (pointer == nullptr) return {};
  // Text inside the record is bounded by the record; elsewhere by a limit.
  const auto *start = static_cast<const UINT8 *>(recordStart);
  const auto *text = static_cast<const UINT8 *>(pointer);
  size_t limit = kLongestText;
  if (text >= start && text < start + record.size()) limit = static_cast<size_t>(start + record.size() - text);
  std::string out;
  if (stringType == kStringTypeAscii) {
    for (size_t i = 0; i < limit; ++i) {
      if (!Readable(text + i, 1)) {
        m.Violation("a debug string runs past readable memory");
        break;
      }
      if (text[i] == 0) return out;
      out.push_back(static_cast<char>(text[i]));
    }
    m.Violation("a debug string has no terminator inside its record");
  } else if (stringType == kStringTypeUnicode) {
    for (size_t i = 0; i + 1 < limit; i += 2) {
      const CHAR16 c = static_cast<CHAR16>(text[i] | (text[i + 1] << 8));
      if (c == 0) return out;
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    m.Violation("a debug string has no terminator inside its record");
  }
  return out;
}

EFI_STATUS EFIAPI ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, UINT32 instance,
                                   const EFI_GUID *callerId, const EFI_STATUS_CODE_DATA *data) {
  Machine::Impl &m = Current();
  if (auto fault = m.EnterRuntime("ReportStatusCode", TPL_HIGH_LEVEL)) return *fault;
  DebugMessage message{type, value, {}};
  if (data != nullptr) {
    EFI_STATUS_CODE_DATA header;
    std::memcpy(&header, data, sizeof header);
    const size_t total = static_cast<size_t>(header.HeaderSize) + header.Size;
    if (header.HeaderSize < sizeof(EFI_STATUS_CODE_DATA)) {
      m.Violation("status code data with a header size of " + std::to_string(header.HeaderSize));
    } else if (!Readable(data, total)) {
      m.Violation("status code record claims " + std::to_string(total) +
                  " bytes (HeaderSize + Size) but fewer were handed over");
    } else if ((type & 0xFF) == EFI_DEBUG_CODE && header.Type == gEfiStatusCodeDataTypeStringGuid) {
      std::vector<UINT8> record(total);
      std::memcpy(record.data(), data, total);
      if (total >= kStringOffset + sizeof(void *))
        message.Text = ReadText(m, record, data);
      else
        m.Violation("debug string record too short for its string pointer");
    }
  }
  m.debugMessages_.push_back(message);
  for (const auto &[listener, tpl] : std::vector(m.rscListeners_)) listener(type, value, instance, callerId, data);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RegisterListener(EFI_RSC_HANDLER_CALLBACK callback, EFI_TPL tpl) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("RscHandlerRegister", TPL_NOTIFY)) return *fault;
  if (callback == nullptr) return EFI_INVALID_PARAMETER;
  for (const auto &[listener, level] : m.rscListeners_)
    if (listener == callback) return EFI_ALREADY_STARTED;
  m.rscListeners_.emplace_back(callback, tpl);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnregisterListener(EFI_RSC_HANDLER_CALLBACK callback) {
  Machine::Impl &m = Current();
  if (auto fault = m.Enter("RscHandlerUnregister", TPL_NOTIFY)) return *fault;
  if (callback == nullptr) return EFI_INVALID_PARAMETER;
  const size_t removed = std::erase_if(m.rscListeners_, [&](const auto &entry) { return entry.first == callback; });
  return removed == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace

void InstallStatusCode(Machine::Impl &m) {
  m.statusCode_.ReportStatusCode = ReportStatusCode;
  m.rscHandler_.Register = RegisterListener;
  m.rscHandler_.Unregister = UnregisterListener;
  EFI_HANDLE handle = m.InstallInternal(nullptr, gEfiStatusCodeRuntimeProtocolGuid, &m.statusCode_);
  m.InstallInternal(handle, gEfiRscHandlerProtocolGuid, &m.rscHandler_);
}

}  // namespace sim
