// bondvw: deposits held enquiry.
// Until its screens are built it makes its start-up, says that it is not available yet
// and ends after a key.
#include "frame/program_specs.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kBondvwSpec, argc, argv, frame::NotAvailableYet);
}
