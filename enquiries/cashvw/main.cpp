// cashvw: the payment history enquiry of the counter.
#include "enquiries/cashvw/cashvw.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kCashvwRules, argc, argv, [](frame::Session& session) {
    enquiry::EnquiryMain(cashvw::CashvwProgram(), session);
  });
}
