// sitenr: the job sites of each customer; also the job picker of the other programs.
// Until its screens are built it makes its start-up, says that it is not available yet
// and ends after a key.
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kSitenrRules, argc, argv, frame::NotAvailableYet);
}
