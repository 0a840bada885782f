// shelfchk: stocktake listings.
#include "frame/program_rules.h"
#include "frame/startup.h"
#include "stock/shelfchk/shelfchk.h"

// Passes the command line to RunProgram under the shelfchk rules, then runs EnquiryMain on the
// session.
int main(int argc, char** argv) {
  return frame::RunProgram(frame::kShelfchkRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(shelfchk::ShelfchkProgram(), session);
  });
}
