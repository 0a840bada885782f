// `products`: the product picker. Lists the product file in code order, opened at the
// part of a code the caller typed, and hands the code picked back, blank-padded to 10,
// in "cust8-1." + the terminal suffix; Esc leaves the caller's empty line there.
#include "frame/handoff.h"
#include "outside/kit/outside_program.h"
#include "outside/kit/pick_entries.h"

namespace {

void PickProduct(frame::Session& session) {
  const std::vector<outside::PickEntry> entries = outside::ProductEntries(session.data_dir);
  outside::PickScreen screen{.title = "Product Pick List",
                             .date_text = session.launch.date_text,
                             .subtitle = "Pick the product",
                             .heading = outside::ProductHeading()};
  const auto picked = outside::RunPickList(
      screen, entries, outside::PlaceList(entries, outside::TypedText(session)));
  if (picked) {
    outside::WriteAnswer(session.WorkFile(frame::kPickerHandOff), entries[*picked].code);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return outside::RunOutsideProgram("products", true, argc, argv, PickProduct);
}
