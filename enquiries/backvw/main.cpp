// backvw: the return docket enquiry of the counter.
#include "enquiries/backvw/backvw.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kBackvwRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(backvw::BackvwProgram(), session);
  });
}
