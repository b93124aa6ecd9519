// Writes the seeds of the PPPoE entry into the folder named on the command
// line: the frames the scripted concentrator of the client's own tests
// sends in whole sessions, one file for each way of signing in, in the
// entry's input form (pppoe_frames.h).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/services.h"
#include "tests/firmware/machine.h"
#include "tests/fuzz/pppoe_frames.h"
#include "tests/update_ppp/concentrator.h"
#include "update/net/pppoe/pppoe_client.h"

namespace {

constexpr EFI_GUID kImageMark = {0x6B1E4F0A, 0x55C1, 0x4E0B, {0x9A, 0x31, 0x0D, 0x4E, 0x7A, 0x21, 0x90, 0x3C}};

std::vector<uint8_t> RecordSession(const line::ConcentratorScript &script) {
  sim::Machine machine;
  gST = machine.SystemTable();
  gBS = machine.BootServices();
  gRT = machine.RuntimeServices();
  EFI_HANDLE image = nullptr;
  gBS->InstallProtocolInterface(&image, const_cast<EFI_GUID *>(&kImageMark), EFI_NATIVE_INTERFACE, nullptr);
  RecordImageServices(image, gST);
  gKelmPppoeProtocol.ImageHandle = image;

  line::ScriptedLine wire(machine);
  line::Concentrator peer(wire, script);
  PppoeConfig config;
  std::strncpy(config.Login_Name, script.Account.c_str(), sizeof(config.Login_Name) - 1);
  std::strncpy(config.Login_Password, script.Password.c_str(), sizeof(config.Login_Password) - 1);
  PppoeService *service = nullptr;
  UINT8 address[4] = {};
  UINT8 dns[8] = {};
  if (gKelmPppoeProtocol.PPPOEInit(&gKelmPppoeProtocol, wire.Adapter(), &service, &config) != EFI_SUCCESS ||
      gKelmPppoeProtocol.Discovery(&gKelmPppoeProtocol, service) != EFI_SUCCESS ||
      gKelmPppoeProtocol.Session(&gKelmPppoeProtocol, service, address, dns) != EFI_SUCCESS)
    return {};
  gKelmPppoeProtocol.Stop(&gKelmPppoeProtocol, service);

  // Each client frame opens the group that answers it.
  std::vector<uint8_t> out;
  bool first = true;
  for (const line::WireFrame &frame : wire.Wire()) {
    if (frame.FromClient) {
      if (!first) pppoe_fuzz::EndGroup(out);
      first = false;
    } else {
      pppoe_fuzz::AppendFrame(out, frame.Data);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  struct Seed {
    const char *Name;
    line::Auth Authentication;
  };
  for (const Seed &seed : {Seed{"pppoe_none.bin", line::Auth::None}, Seed{"pppoe_pap.bin", line::Auth::Pap},
                           Seed{"pppoe_chap.bin", line::Auth::Chap}}) {
    line::ConcentratorScript script;
    script.Authentication = seed.Authentication;
    const std::vector<uint8_t> bytes = RecordSession(script);
    if (bytes.empty()) {
      std::fprintf(stderr, "no session for %s\n", seed.Name);
      return 1;
    }
    std::ofstream out(std::string(argv[1]) + "/" + seed.Name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
