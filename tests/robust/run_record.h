// What a power-on of a random-input run hands back to the run that started
// it, in memory both processes share: the count of events and turns, the
// pages shown, the fault that ended it and the variables it left.
#pragma once

#include <cstdint>

namespace robust {

inline constexpr unsigned kMostPages = 256;
inline constexpr unsigned kPageNameSize = 64;
inline constexpr unsigned kTextSize = 512;
inline constexpr unsigned kStoreBytes = 8u << 20;

enum class PowerOnEnd : std::uint32_t {
  Running = 0,
  EventsDone,  // its share of the events was fed
  Reset,       // the setup reset the machine (a save and exit, a reset)
  Returned,    // the handshake gave control back (a boot, an exit)
  Fault,       // a hang or a broken firmware rule
  NoSetup,     // the setup never opened
};

struct PageTally {
  char Name[kPageNameSize];
  std::uint64_t Times;
};

struct RunRecord {
  std::uint64_t Events;    // fed so far, over every power-on
  std::uint64_t Turns;     // turns of the event loops
  std::uint64_t Progress;  // moves on every turn; a still value for long is a hang
  PowerOnEnd End;
  char LastEvent[kTextSize];
  char Fault[kTextSize];
  std::uint32_t PageCount;
  PageTally Pages[kMostPages];
  std::uint32_t StoreSize;
  std::uint8_t Store[kStoreBytes];
};

}  // namespace robust
