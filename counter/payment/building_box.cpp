/*
 * Shows a running count during a long scan without letting the terminal slow it down. The
 * constructor starts the clock, Progress stores each count but paints only when 100 ms have passed
 * since the last painting, and Finish paints a count that was held back.
 */
#include "counter/payment/building_box.h"

#include <string>

#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "frame/session.h"

namespace payment {

namespace {

// Row `row` of the box's inside blanked, then `text` centred on it.
void BoxLine(int row, const std::string& text) {
  // Without the blanking, a shorter text would leave the ends of a longer one standing.
  frame::CentreText(row, std::string(18, ' '));
  frame::CentreText(row, text);
}

}  // namespace

BuildingBox::BuildingBox(int64_t count) {
  frame::SetColours(frame::kBusyColours);
  frame::DrawBox(19, 30, 24, 50);
  frame::CentreText(20, "BUILDING");
  frame::CentreText(21, "DATA");
  BoxLine(22, frame::NumberText(count));
  frame::Con().Refresh();
  shown_ = std::chrono::steady_clock::now();
}

void BuildingBox::Progress(int64_t done) {
  done_ = done;
  drawn_ = false;
  const auto now = std::chrono::steady_clock::now();
  if (now - shown_ >= std::chrono::milliseconds(100)) {
    frame::SetColours(frame::kBusyColours);
    BoxLine(23, frame::NumberText(done));
    drawn_ = true;
    frame::Con().Refresh();
    shown_ = now;
  }
}

void BuildingBox::Finish() {
  // A scan over within 100 ms has painted no progress yet, so its count first appears here.
  if (drawn_) return;
  frame::SetColours(frame::kBusyColours);
  BoxLine(23, frame::NumberText(done_));
}

}  // namespace payment
