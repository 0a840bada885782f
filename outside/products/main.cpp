// `products`: the product picker. Lists the product file in code order, opened at the
// part of a code the caller typed, and hands the code picked back, blank-padded to 10,
// in "cust8-1." + the terminal suffix; Esc leaves the caller's empty line there.
#include "outside/kit/outside_program.h"
#include "outside/kit/pick_entries.h"

namespace {

void PickProduct(frame::Session& session) {
  outside::IndexPickList list = outside::ProductList(session.data_dir);
  outside::PickCode(session,
                    {.title = "Product Pick List",
                     .subtitle = "Pick the product",
                     .heading = outside::ProductHeading()},
                    list);
}

}  // namespace

int main(int argc, char** argv) {
  return outside::RunOutsideProgram("products", true, argc, argv, PickProduct);
}
