// supplyvw: the purchase order enquiry of the counter.
#include "frame/program_rules.h"
#include "frame/startup.h"
#include "stock/supplyvw/supplyvw.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kSupplyvwRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(supplyvw::SupplyvwProgram(), session);
  });
}
