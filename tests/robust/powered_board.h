// The reference board powered on in the simulated machine: its modules
// started in the order the board's volume dispatches them, the driver
// from its firmware file with the setup data, a 1024 x 768 screen, the
// keyboard, the pointer and an empty USB stick (the profile page lists and
// writes its files). The variables live in a store that the next
// power-on is given again; SaveStore/LoadStore carry it across processes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/firmware/file_volume.h"
#include "tests/firmware/machine.h"

namespace robust {

inline constexpr UINT32 kScreenWidth = 1024;
inline constexpr UINT32 kScreenHeight = 768;

class PoweredBoard {
 public:
  explicit PoweredBoard(std::shared_ptr<sim::Store> store);
  sim::Machine &Machine() { return machine_; }
  // Starts the consoles, the board's modules and the driver; the modules
  // that did not start are listed.
  std::vector<std::string> PowerOn();
  // The board's boot code hands over to the driver: POST, the setup, the
  // boots, with the setup key pressed. True when it ended by a reset,
  // false when it gave control back.
  bool Handshake();

 private:
  sim::Machine machine_;
  std::unique_ptr<sim::FileVolume> stick_;
  std::vector<UINT8> volume_;
  std::vector<UINT8> hii_;
};

// The store's variables as bytes and back.
std::vector<UINT8> SaveStore(const sim::Store &store);
void LoadStore(const std::vector<UINT8> &bytes, sim::Store &store);

}  // namespace robust
