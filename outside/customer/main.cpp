// `customer`: the customer and supplier picker. Lists the customer file in code order,
// opened at the code the caller typed, and hands the code picked back in "cust8-1." +
// the terminal suffix; Esc leaves the caller's empty line there.
#include "outside/kit/outside_program.h"
#include "outside/kit/pick_entries.h"

namespace {

void PickCustomer(frame::Session& session) {
  outside::IndexPickList list = outside::CustomerList(session.data_dir);
  outside::PickCode(session,
                    {.title = "Customer & Supplier Pick List",
                     .subtitle = "Pick the customer or supplier",
                     .heading = outside::CustomerHeading()},
                    list);
}

}  // namespace

int main(int argc, char** argv) {
  return outside::RunOutsideProgram("customer", true, argc, argv, PickCustomer);
}
