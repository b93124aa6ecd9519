// A view that writes down the pointer calls and timer ticks it gets, and
// can run an action (remove itself, say) inside a chosen one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/runtime/views/view.h"

class ProbeView : public CView {
 public:
  ProbeView(CView *parent, std::string name, std::vector<std::string> &log, INT32 x, INT32 y, INT32 width, INT32 height)
      : CView(parent), name_(std::move(name)), log_(log) {
    SetX(x);
    SetY(y);
    SetWidth(width);
    SetHeight(height);
    SetAcceptsInput(true);
  }

  // Runs once, inside the named call, after it was logged.
  std::string ActOn;
  std::function<void()> Action;

  void OnLeftDown(INT32 x, INT32 y, UINT32, CView *) override { Heard("down", x, y); }
  void OnLeftUp(INT32 x, INT32 y, UINT32, CView *) override { Heard("up", x, y); }
  void OnClick(INT32 x, INT32 y, UINT32, CView *) override { Heard("click", x, y); }
  void OnOutsideClick(INT32 x, INT32 y, UINT32, CView *) override { Heard("outside", x, y); }
  void OnDrag(INT32 x, INT32 y, UINT32, CView *) override { Heard("drag", x, y); }
  void OnHover(INT32 x, INT32 y, UINT32, CView *) override { Heard("hover", x, y); }
  void OnLeave(INT32 x, INT32 y, UINT32, CView *) override { Heard("leave", x, y); }
  void OnTimer(UINT32 id) override { Heard("timer" + std::to_string(id), 0, 0); }
  void OnFocus() override { Heard("focus", 0, 0); }
  void OnBlur() override { Heard("blur", 0, 0); }

  // Removes this view from its parent, which destroys it.
  void RemoveSelf() { GetParent()->RemoveChild(this); }

 private:
  void Heard(const std::string &event, INT32 x, INT32 y) {
    log_.push_back(name_ + " " + event +
                   (event == "focus" || event == "blur" || event.rfind("timer", 0) == 0
                        ? ""
                        : " " + std::to_string(x) + "," + std::to_string(y)));
    if (event == ActOn && Action) std::exchange(Action, nullptr)();
  }

  std::string name_;
  std::vector<std::string> &log_;
};
