// reprint: delivery dockets, return dockets, invoices and purchase orders printed again.
// Until its screens are built it makes its start-up, says that it is not available yet
// and ends after a key.
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kReprintRules, argc, argv, frame::NotAvailableYet);
}
