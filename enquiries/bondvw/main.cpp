// bondvw: the deposit held enquiry of the counter.
#include "enquiries/bondvw/bondvw.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kBondvwRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(bondvw::BondvwProgram(), session);
  });
}
