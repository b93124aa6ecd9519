// Which page of the setup is on the screen, by name, and the set of pages
// a run has shown: the named pages and pop-ups of the board, and each form
// page of the advanced mode by its form's title.
#pragma once

#include <map>
#include <string>

namespace robust {

// The page shown now; empty outside the graphical setup.
std::string ShownPage();

class PageCensus {
 public:
  // Counts the page shown now (once for each call that sees it).
  void Look();
  void Add(const std::string &page, unsigned long long times) { seen_[page] += times; }
  const std::map<std::string, unsigned long long> &Seen() const { return seen_; }
  bool Reached(const std::string &page) const { return seen_.count(page) != 0; }

 private:
  std::map<std::string, unsigned long long> seen_;
};

}  // namespace robust
