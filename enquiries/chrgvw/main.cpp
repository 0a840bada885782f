// chrgvw: the invoice enquiry of the counter.
#include "enquiries/chrgvw/chrgvw.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kChrgvwRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(chrgvw::ChrgvwProgram(), session);
  });
}
