// gearuse: part usage and where hired parts are.
#include "frame/program_rules.h"
#include "frame/startup.h"
#include "stock/gearuse/gearuse.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kGearuseRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(gearuse::GearuseProgram(), session);
  });
}
