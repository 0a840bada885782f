// The "BUILDING DATA" box shown while a list or a receipt is made: a count on row 22
// and the progress on row 23, in 4 on 15 in the box (19,30)-(24,50).
#pragma once

#include <chrono>
#include <cstdint>

namespace payment {

class BuildingBox {
 public:
  // Draws the box with `count` on row 22.
  explicit BuildingBox(int64_t count);
  // `done` centred on row 23. The row is drawn, and the terminal brought up to date,
  // about ten times a second, so a long scan costs no more than that.
  void Progress(int64_t done);
  // Draws the last count given, at the end of the scan.
  void Finish();

 private:
  std::chrono::steady_clock::time_point shown_;
  int64_t done_ = 0;
  bool drawn_ = true;  // whether row 23 shows done_
};

}  // namespace payment
