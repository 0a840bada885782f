// shelfchk: stocktake listings.
// Until its screens are built it makes its start-up, says that it is not available yet
// and ends after a key.
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kShelfchkRules, argc, argv, frame::NotAvailableYet);
}
