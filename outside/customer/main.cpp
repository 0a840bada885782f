// `customer`: the customer and supplier picker. Lists the customer file in code order,
// opened at the code the caller typed, and hands the code picked back in "cust8-1." +
// the terminal suffix; Esc leaves the caller's empty line there.
#include "frame/handoff.h"
#include "outside/kit/outside_program.h"
#include "outside/kit/pick_entries.h"

namespace {

void PickCustomer(frame::Session& session) {
  const std::vector<outside::PickEntry> entries = outside::CustomerEntries(session.data_dir);
  outside::PickScreen screen{.title = "Customer & Supplier Pick List",
                             .date_text = session.launch.date_text,
                             .subtitle = "Pick the customer or supplier",
                             .heading = outside::CustomerHeading()};
  const auto picked = outside::RunPickList(
      screen, entries, outside::PlaceList(entries, outside::TypedText(session)));
  if (picked) {
    outside::WriteAnswer(session.WorkFile(frame::kPickerHandOff), entries[*picked].code);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return outside::RunOutsideProgram("customer", true, argc, argv, PickCustomer);
}
