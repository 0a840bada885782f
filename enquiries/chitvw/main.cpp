// chitvw: the delivery docket enquiry of the counter.
#include "enquiries/chitvw/chitvw.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kChitvwRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(chitvw::ChitvwProgram(), session);
  });
}
