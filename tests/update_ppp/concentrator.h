// A scripted access concentrator on the other end of a ScriptedLine: it
// answers discovery, negotiates LCP, asks for PAP or CHAP, and hands out an
// address and DNS servers with IPCP, the way a provider's concentrator
// does. Each test sets the few ways in which this one misbehaves.
#pragma once

#include <optional>
#include <string>

#include "tests/update_ppp/scripted_line.h"

namespace line {

enum class Auth { None, Pap, Chap };

struct ConcentratorScript {
  Auth Authentication = Auth::None;
  std::string Account = "user@isp";
  std::string Password = "s3cret-pass";  // what the client is given
  std::string ServiceName = "BIOS";
  Bytes Cookie = {0xC0, 0x0C, 0x1E};
  bool ForgedPadsFirst = false;  // a PADS from another MAC before the real one
  bool DropFirstLcpRequest = false;
  bool RejectDns = false;
  bool AnswerDiscovery = true;
  UINT8 ChapAlgorithm = 5;
};

class Concentrator {
 public:
  static constexpr UINT8 kMac[6] = {0x02, 0xAC, 0x00, 0x00, 0x00, 0x01};
  static constexpr UINT8 kForgerMac[6] = {0x02, 0xBA, 0xD0, 0x00, 0x00, 0x02};
  static constexpr UINT16 kSessionId = 0x0042;
  static constexpr UINT8 kChapIdentifier = 7;
  static constexpr UINT8 kAssigned[4] = {10, 64, 1, 7};
  static constexpr UINT8 kDns1[4] = {192, 0, 2, 53};
  static constexpr UINT8 kDns2[4] = {192, 0, 2, 54};
  static constexpr UINT8 kOwnAddress[4] = {10, 64, 0, 1};
  static constexpr const char *kRealAccount = "user@isp";
  static constexpr const char *kRealPassword = "s3cret-pass";

  Concentrator(ScriptedLine &line, ConcentratorScript script);

  // Sends a PPP packet of the session from the concentrator.
  void SendPpp(UINT16 protocol, const Bytes &packet, UINT64 delay = 0);

  // What the concentrator saw of the client.
  std::optional<Bytes> ChapResponse;  // Value-Size, Value, Name
  std::optional<Bytes> PapRequest;    // Data of the Authenticate-Request
  std::vector<Bytes> LcpRequests;     // Data of each LCP Configure-Request
  std::vector<Bytes> IpcpRequests;    // Data of each IPCP Configure-Request
  std::vector<Bytes> LcpReplies;      // every other LCP packet, from Code on
  int Padts = 0;
  UINT16 PadtSession = 0;

 private:
  void OnFrame(const Bytes &frame);
  void OnDiscovery(const Bytes &frame);
  void OnLcp(const Bytes &packet);
  void OnIpcp(const Bytes &packet);
  void SendDiscovery(const UINT8 *source, UINT8 code, UINT16 session, const Bytes &tags, UINT64 delay = 0);
  void SendIpcpRequest();

  ScriptedLine &line_;
  ConcentratorScript script_;
  bool lcpRequestSent_ = false;
  bool droppedLcp_ = false;
  UINT8 nextId_ = 0x60;
};

Bytes Tag(UINT16 type, const Bytes &value);
Bytes Concat(std::initializer_list<Bytes> parts);

}  // namespace line
