// Well-formed outside records for the fuzz entries that have no test file
// to start from: written as seeds by wire_fuzz_seeds, and used by the
// entries where an input must answer something of theirs (the DNS query).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wire_fuzz {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes &out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

inline void PutLabels(Bytes &out, const std::string &name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t dot = name.find('.', start);
    if (dot == std::string::npos) dot = name.size();
    out.push_back(static_cast<uint8_t>(dot - start));
    out.insert(out.end(), name.begin() + static_cast<std::ptrdiff_t>(start),
               name.begin() + static_cast<std::ptrdiff_t>(dot));
    start = dot + 1;
  }
  out.push_back(0);
}

inline constexpr uint16_t kDnsId = 0x2A17;
inline constexpr uint16_t kTypeA = 1;
inline constexpr uint16_t kTypeCname = 5;
inline constexpr uint16_t kClassIn = 1;
inline constexpr uint16_t kQueryFlags = 0x0100;
inline constexpr uint16_t kAnswerFlags = 0x8180;
inline constexpr uint16_t kPointerToQuestion = 0xC00C;

// The A query for the update server, as the updater sends it.
inline Bytes DnsQuery() {
  Bytes out;
  for (uint16_t field : {kDnsId, kQueryFlags, uint16_t(1), uint16_t(0), uint16_t(0), uint16_t(0)}) Put16(out, field);
  PutLabels(out, "update.example.com");
  Put16(out, kTypeA);
  Put16(out, kClassIn);
  return out;
}

inline Bytes DnsReply(uint16_t answers, bool throughAlias) {
  Bytes out = DnsQuery();
  out[2] = static_cast<uint8_t>(kAnswerFlags >> 8);
  out[3] = static_cast<uint8_t>(kAnswerFlags);
  out[7] = static_cast<uint8_t>(answers);
  const uint16_t aliasAt = static_cast<uint16_t>(out.size() + 12);
  if (throughAlias) {
    Put16(out, kPointerToQuestion);
    Put16(out, kTypeCname);
    Put16(out, kClassIn);
    Put16(out, 0);
    Put16(out, 60);
    Bytes alias;
    PutLabels(alias, "cdn.example.net");
    Put16(out, static_cast<uint16_t>(alias.size()));
    out.insert(out.end(), alias.begin(), alias.end());
  }
  for (uint16_t i = throughAlias ? 1 : 0; i < answers; ++i) {
    Put16(out, throughAlias ? static_cast<uint16_t>(0xC000 | aliasAt) : kPointerToQuestion);
    Put16(out, kTypeA);
    Put16(out, kClassIn);
    Put16(out, 0);
    Put16(out, 300);
    Put16(out, 4);
    for (uint8_t b : {uint8_t(192), uint8_t(0), uint8_t(2), static_cast<uint8_t>(10 + i)}) out.push_back(b);
  }
  return out;
}

inline Bytes Text(const std::string &text) { return Bytes(text.begin(), text.end()); }

inline void Put16Le(Bytes &out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void Put32Le(Bytes &out, uint32_t value) {
  Put16Le(out, static_cast<uint16_t>(value));
  Put16Le(out, static_cast<uint16_t>(value >> 16));
}
inline void PutUtf16(Bytes &out, const std::u16string &text) {
  for (char16_t c : text) Put16Le(out, c);
  Put16Le(out, 0);
}

// Device path nodes: type, sub-type, then the node's own bytes.
inline void PutNode(Bytes &out, uint8_t type, uint8_t subType, const Bytes &body) {
  out.push_back(type);
  out.push_back(subType);
  Put16Le(out, static_cast<uint16_t>(4 + body.size()));
  out.insert(out.end(), body.begin(), body.end());
}
inline void PutEnd(Bytes &out) { PutNode(out, 0x7F, 0xFF, {}); }

inline Bytes HardDriveNode() {
  Bytes body;
  Put32Le(body, 1);      // partition number
  Put32Le(body, 0x800);  // start
  Put32Le(body, 0);
  Put32Le(body, 0x100000);  // size
  Put32Le(body, 0);
  for (int i = 0; i < 16; ++i) body.push_back(static_cast<uint8_t>(0x30 + i));  // signature
  body.push_back(2);                                                            // GPT
  body.push_back(2);                                                            // GUID signature
  return body;
}

inline Bytes LoadOption(uint32_t attributes, const std::u16string &description, const Bytes &path,
                        const Bytes &optional) {
  Bytes out;
  Put32Le(out, attributes);
  Put16Le(out, static_cast<uint16_t>(path.size()));
  PutUtf16(out, description);
  out.insert(out.end(), path.begin(), path.end());
  out.insert(out.end(), optional.begin(), optional.end());
  return out;
}

inline Bytes ShortFormOption() {
  Bytes path;
  PutNode(path, 0x04, 0x01, HardDriveNode());
  Bytes file;
  PutUtf16(file, u"\\EFI\\BOOT\\BOOTX64.EFI");
  PutNode(path, 0x04, 0x04, file);
  PutEnd(path);
  return LoadOption(1, u"Windows Boot Manager", path, Text("WINDOWS"));
}

inline Bytes FullPathOption() {
  Bytes path;
  PutNode(path, 0x02, 0x01, {0xD0, 0x41, 0x03, 0x0A, 0x00, 0x00, 0x00, 0x00});  // ACPI PNP0A03
  PutNode(path, 0x01, 0x01, {0x00, 0x1F});                                      // PCI 1F.0
  PutNode(path, 0x03, 0x12, {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00});              // SATA port 0
  PutNode(path, 0x04, 0x01, HardDriveNode());
  PutEnd(path);
  PutNode(path, 0x03, 0x05, {0x01, 0x00});  // a second instance: USB
  PutEnd(path);
  return LoadOption(1 | 8, u"SATA disk", path, {});
}

inline Bytes LegacyOption() {
  Bytes path;
  Bytes bbs;
  Put16Le(bbs, 2);  // hard disk
  Put16Le(bbs, 0);
  for (char c : std::string("HDD")) bbs.push_back(static_cast<uint8_t>(c));
  bbs.push_back(0);
  PutNode(path, 0x05, 0x01, bbs);
  PutEnd(path);
  Bytes optional;
  Put16Le(optional, 3);  // BBS index
  return LoadOption(1, u"Hard Drive", path, optional);
}

// NVAR defaults stores: the names and GUIDs the entry looks up, and a
// store that holds them in each record form.
inline constexpr uint8_t kSetupGuid[16] = {0xA0, 0x4A, 0x1F, 0xEC, 0x32, 0x2C, 0x4E, 0x4D,
                                           0x9C, 0x49, 0x0B, 0x2E, 0x3E, 0x5B, 0x81, 0x0D};
inline constexpr uint8_t kOtherGuid[16] = {0x61, 0xDF, 0xE4, 0x8B, 0xCA, 0x93, 0xD2, 0x11,
                                           0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C};
inline constexpr uint8_t kNvarValid = 0x80, kNvarAscii = 0x02, kNvarInlineGuid = 0x04, kNvarDataOnly = 0x08,
                         kNvarExtended = 0x10;

inline void PutNvar(Bytes &store, uint8_t attributes, uint32_t next, const Bytes &body, const Bytes &extended) {
  const size_t start = store.size();
  for (char c : std::string("NVAR")) store.push_back(static_cast<uint8_t>(c));
  Put16Le(store, static_cast<uint16_t>(10 + body.size() + extended.size()));
  store.push_back(static_cast<uint8_t>(next));
  store.push_back(static_cast<uint8_t>(next >> 8));
  store.push_back(static_cast<uint8_t>(next >> 16));
  store.push_back(attributes);
  store.insert(store.end(), body.begin(), body.end());
  store.insert(store.end(), extended.begin(), extended.end());
  if (!extended.empty()) {
    // The byte after the extended attributes makes the record sum to 0.
    uint8_t sum = static_cast<uint8_t>(store[start + 4] + store[start + 5] + store[start + 9]);
    for (size_t i = start + 10; i < store.size(); ++i) sum = static_cast<uint8_t>(sum + store[i]);
    store[store.size() - extended.size() + 1] = static_cast<uint8_t>(-sum);
  }
}

inline Bytes NvarBody(const uint8_t *guid, int guidNumber, const std::string &name, const Bytes &data) {
  Bytes body;
  if (guid != nullptr)
    body.insert(body.end(), guid, guid + 16);
  else
    body.push_back(static_cast<uint8_t>(guidNumber));
  body.insert(body.end(), name.begin(), name.end());
  body.push_back(0);
  body.insert(body.end(), data.begin(), data.end());
  return body;
}

inline Bytes NvarStore() {
  Bytes store;
  constexpr uint32_t kNone = 0xFFFFFF;
  const Bytes setup = NvarBody(kSetupGuid, 0, "Setup", {1, 2, 3, 4, 5, 6, 7, 8});
  // The first Setup record names a later version of itself, data only.
  PutNvar(store, kNvarValid | kNvarAscii | kNvarInlineGuid, static_cast<uint32_t>(10 + setup.size()), setup, {});
  PutNvar(store, kNvarValid | kNvarDataOnly, kNone, {8, 7, 6, 5, 4, 3, 2, 1}, {});
  PutNvar(store, kNvarValid | kNvarAscii, kNone, NvarBody(nullptr, 0, "Lang", Text("eng")), {});
  PutNvar(store, kNvarValid | kNvarAscii | kNvarInlineGuid | kNvarExtended, kNone,
          NvarBody(kSetupGuid, 0, "Timeout", {5, 0}), {0x01, 0x00, 0x04, 0x00});
  // An erased tail, then the GUID table growing down from the end.
  store.insert(store.end(), 32, 0xFF);
  store.insert(store.end(), kOtherGuid, kOtherGuid + 16);
  return store;
}

// Configuration strings: a store the variable-backed Config Access serves
// (the variable below, its driver's device path), and texts in UTF-16.
inline constexpr char16_t kConfigStoreName[] = u"FuzzStore";

inline Bytes DriverPath() {
  Bytes path;
  PutNode(path, 0x01, 0x01, {0x06, 0x00});  // PCI device 0, function 6
  PutEnd(path);
  return path;
}

inline Bytes ConfigStoreBytes() {
  Bytes bytes;
  for (int i = 0; i < 32; ++i) bytes.push_back(static_cast<uint8_t>(i * 5 + 1));
  return bytes;
}

inline std::string Hex(const Bytes &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

inline std::string ConfigHeader() {
  std::string name;
  for (char16_t c : std::u16string(kConfigStoreName)) name += Hex({0, static_cast<uint8_t>(c)});
  return "GUID=" + Hex(Bytes(kSetupGuid, kSetupGuid + 16)) + "&NAME=" + name + "&PATH=" + Hex(DriverPath());
}

inline Bytes Utf16(const std::string &text) {
  Bytes out;
  for (char c : text) Put16Le(out, static_cast<uint8_t>(c));
  return out;
}

// Each seed with the name of its file.
inline std::vector<std::pair<std::string, Bytes>> Seeds() {
  return {
      {"dns_a.bin", DnsReply(1, false)},
      {"dns_alias.bin", DnsReply(2, true)},
      {"dns_none.bin", DnsReply(0, false)},
      {"option_short.bin", ShortFormOption()},
      {"option_full.bin", FullPathOption()},
      {"option_legacy.bin", LegacyOption()},
      {"nvar_store.bin", NvarStore()},
      {"config_request.bin", Utf16(ConfigHeader() + "&OFFSET=4&WIDTH=8")},
      {"config_whole.bin", Utf16(ConfigHeader())},
      {"config_results.bin",
       Utf16(ConfigHeader() + "&OFFSET=0&WIDTH=4&VALUE=0a0b0c0d&OFFSET=10&WIDTH=2&VALUE=ffee" +
             "&GUID=" + Hex(Bytes(kOtherGuid, kOtherGuid + 16)) + "&ALTCFG=0000&OFFSET=0&WIDTH=1&VALUE=01")},
      {"config_name_value.bin", Utf16(ConfigHeader() + "&Lang=0065006e0067&Timeout=0005")},
      {"http_ok.bin", Text("HTTP/1.1 200 OK\r\nServer: test\r\nContent-Length: 11\r\n"
                           "Content-Type: application/zip\r\n\r\nhello world")},
      {"http_folded.bin", Text("HTTP/1.0 200 Fine\r\ncontent-LENGTH:   3  \r\nConnection: close\r\n\r\nabcdef")},
      {"http_missing.bin", Text("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here.")},
  };
}

}  // namespace wire_fuzz
