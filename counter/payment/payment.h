// payment: one customer's payment at the counter. The customer loop shows the
// customer's account, takes the amount (and, for a customer without a credit account,
// the part of the deposit held that is used), shares it over the customer's open
// invoice totals, saves it and offers the receipt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/session.h"
#include "records/account_total.h"

namespace payment {

// Work files of the terminal, in the current directory: the prefix + terminal suffix.
inline constexpr std::string_view kAccountWorkPrefix = "account.";
inline constexpr std::string_view kAllocationListPrefix = "invoice.";
inline constexpr std::string_view kReceiptSpoolPrefix = "recp.";

// The customer shown on the payment screen, as one pass holds it; everything is reset
// at the start of every pass.
struct CustomerPass {
  std::string code;                     // 10, blank-padded
  records::AccountTotalRecord account;  // record 1 of the account work file
  bool has_account = false;             // the work file held a record
  // The customer's details; all blank for a code not in the customer files.
  std::string name, street, suburb, state, postcode, phone, fax;
  bool no_credit_account = false;  // account_flag "N"
  int64_t last_paid_cents = 0;
  std::string last_paid_text;  // dd-mm-yyyy, or empty when no payment was found
  int64_t deposit_held_cents = 0;
  bool dockets_owing = false;
  // What the amount entry settles.
  int64_t deposit_taken_cents = 0;
  int64_t amount_cents = 0;

  int64_t total_owing_cents() const;
};

// The program's main loop: one pass of CustomerPaymentScreen after another until the
// customer selection is left with Esc.
void PaymentMain(frame::Session& session);

// The customer loop.
void CustomerPaymentScreen(frame::Session& session);

// The customer picked through the outside customer picker (10 characters), or the
// empty text when the operator pressed Esc.
std::string PaymentCustomerSection(frame::Session& session, const CustomerPass& pass);

// The payment screen with the pass's values.
void DrawPaymentScreen(const frame::Session& session, const CustomerPass& pass);

// Rebuilds the account work file with the customer's records of "account.tot". True
// when it holds a record; *first then holds record 1.
bool CopyAccountTotal(frame::Session& session, const std::string& code,
                      records::AccountTotalRecord* first);

// The last payment of the customer: the sum of the customer's records of "payment.dat"
// with the newest date paid, found reading from the end of the file.
void FindLastPayment(const std::string& data_dir, CustomerPass& pass);

// Name and address from the customer files (blank when the code is not there) and the
// no-credit-account flag.
void LookUpCustomer(const std::string& data_dir, CustomerPass& pass);

// For a customer without a credit account: the deposit held and whether a docket of
// the customer is still open in "accout.dat".
void FindDepositFigures(const std::string& data_dir, CustomerPass& pass);

// The amount entry: false when it was left with Esc (no payment), else the pass holds
// the deposit taken and the payment amount.
bool EnterAmount(CustomerPass& pass);

// "Save Payment YES or NO" in a box from (20, left) to (23, right): true for Y, false
// for N; any other key beeps and asks again.
bool AcceptPayment(int left = 26, int right = 55);

// ---- small texts shared by the screens ----

// The money stored in a record's double, as whole cents (records::StoredCents: 0 for a
// figure that holds no money, which is never written back).
int64_t StoredCents(double stored);

// The amount of a log text: "-" for a negative amount, then the decimal cents of the
// absolute value padded with "0" to 3 digits and ":" before the last two ("123:45",
// "0:05", "-0:05", "-30:00").
std::string LogAmountText(int64_t cents);

// `text` between characters 180 and 195, centred on `row` in the current colours.
void CentreFramedText(int row, std::string_view text);

// "Numbers Only" and "Press a Key to Continue" after a beep, then a key.
void ShowNumbersOnly();

// Prints `text` at (row, col) in the current colours.
void PrintAt(int row, int col, std::string_view text);

// The two lines of a refusal in 15 on 4 (row 22 and 23, each between two 179s), after a
// beep, then a key.
void ShowRefusal(std::string_view line22, std::string_view line23);

// Why a payment in hand was not saved (a settings or money file that cannot be used,
// no open invoice, invoices changed on another terminal) and what became of it, after a
// beep, in 15 on 4 in a box from (19, 16) to (24, 65), with an empty help line, then a
// key. The box covers, and clears, whatever box stood there: the acceptance question of
// either screen and the BUILDING DATA box.
void ShowNotSaved(std::string_view problem, std::string_view outcome);

}  // namespace payment
