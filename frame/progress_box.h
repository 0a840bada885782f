// The "BUILDING" / "DATA" box shown while a work file is built from a shared file: the
// number of records to read on row 22 and the running count on row 23, in the signed
// decimal form (" 2345"), in 4 on 15 in the box (19, 30)-(24, 50). It stays on the screen
// until the next screen covers it.
//
//   frame::BuildingProgressBox box(count);
//   while (...) box.Examined(++n);   // redrawn at most about ten times a second
//   box.Final(n);                    // the last count, always drawn
#pragma once

#include <chrono>
#include <cstdint>

namespace frame {

class BuildingProgressBox {
 public:
  // Draws the box with `count`. A box that is not `shown` draws nothing at all.
  explicit BuildingProgressBox(int64_t count, bool shown = true);

  // The running count, drawn when about a tenth of a second has passed since the last
  // time it was drawn.
  void Examined(int64_t examined);
  // The running count, drawn now.
  void Final(int64_t examined);

 private:
  void Show(int64_t examined);

  bool shown_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace frame
