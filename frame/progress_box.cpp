/*
 * Draws a framed box once, then rewrites only its count row, with a steady clock holding back
 * updates that come too close together.
 */
#include "frame/progress_box.h"

#include <string>

#include "frame/pictures.h"
#include "frame/screen_kit.h"
#include "frame/session.h"

namespace frame {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

BuildingProgressBox::BuildingProgressBox(int64_t count, bool shown) : shown_(shown) {
  if (!shown_) return;
  SetColours(kBusyColours);
  DrawBox(19, 30, 24, 50);
  CentreText(20, "BUILDING");
  CentreText(21, "DATA");
  CentreText(22, NumberText(count));
  Con().Refresh();
  last_ = std::chrono::steady_clock::now();
}

void BuildingProgressBox::Examined(int64_t examined) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < kRedrawEvery) return;
  // Moves only when an update is drawn; moving it on skipped calls too would let a fast loop
  // postpone drawing for ever.
  last_ = now;
  Show(examined);
}

void BuildingProgressBox::Final(int64_t examined) {
  if (shown_) Show(examined);
}

void BuildingProgressBox::Show(int64_t examined) {
  SetColours(kBusyColours);
  // A shorter count replaces a longer one whole.
  Con().Locate(23, 31);
  // CentreText covers only its own columns, so the 19 cells between the borders, columns 31 to 49,
  // are blanked first.
  Con().Print(std::string(19, ' '));
  CentreText(23, NumberText(examined));
  Con().Refresh();
}

}  // namespace frame
