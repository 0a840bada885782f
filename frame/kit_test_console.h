// A console for the kit's unit tests: keys from a key script (the headless console's
// script language), beeps counted, and the screen's attributes kept at every key wait.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console_headless.h"

namespace frame {

class KitTestConsole : public platform::Console {
 public:
  explicit KitTestConsole(const std::string& script) : keys_(platform::MakeScriptConsole(script)) {}

  void Beep() override { ++beeps; }
  std::optional<platform::Key> PollKey() override { return keys_->PollKey(); }
  platform::Key WaitKey() override {
    screens_at_wait.push_back(cells_);
    return keys_->WaitKey();
  }
  std::optional<platform::Key> WaitKeyFor(int ms) override { return keys_->WaitKeyFor(ms); }
  void Refresh() override {}
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }

  using Screen = decltype(cells_);
  // A cell of a kept screen; rows and columns from 1.
  static const platform::Cell& CellIn(const Screen& screen, int row, int col) {
    return screen[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  }
  // The text of a row of a kept screen, from `col` for `count` cells.
  static std::string TextIn(const Screen& screen, int row, int col, int count) {
    std::string out;
    for (int c = col; c < col + count; ++c) out += static_cast<char>(CellIn(screen, row, c).ch);
    return out;
  }

  int beeps = 0;
  int suspends = 0;
  int resumes = 0;
  std::vector<Screen> screens_at_wait;  // the screen each time a key was waited for

 private:
  std::unique_ptr<platform::Console> keys_;
};

// Installs a KitTestConsole as the program's console and returns it.
inline KitTestConsole& UseKitTestConsole(const std::string& script) {
  auto console = std::make_unique<KitTestConsole>(script);
  KitTestConsole& ref = *console;
  platform::SetConsoleForTest(std::move(console));
  return ref;
}

}  // namespace frame
