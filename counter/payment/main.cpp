// payment: customer payments at the counter, shared over the customer's open invoices
// and deposits, with an official receipt.
#include "counter/payment/menus.h"
#include "counter/payment/payment.h"
#include "frame/popup_menu.h"
#include "frame/program_rules.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  frame::InstallMenuTable(payment::PaymentMenus());
  return frame::RunProgram(frame::kPaymentRules, argc, argv, payment::PaymentMain);
}
