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
  // `done` centred on row 23. The terminal is brought up to date about ten times a
  // second, so a long scan costs no more than that.
  void Progress(int64_t done);

 private:
  std::chrono::steady_clock::time_point shown_;
};

}  // namespace payment
