/*
 * Builds the fixed-position text lines that start the suite's programs, and reads the line that
 * comes back from a part search. Both builders take the date as ready text, normally from
 * DateText, and append their fields in order, so a field's place depends on the widths of those
 * before it. The program table gives each menu entry the LaunchKind that says which form of line
 * it takes. Nothing here keeps state between calls.
 */
#include "outside/kit/launch_lines.h"

#include <cstdio>

#include "frame/edit_field.h"
#include "frame/startup.h"

namespace outside {
namespace {

// The user number as the launch line carries it; one the launcher cannot have is 0.
std::string UserNumberText(int user_no) {
  // Keeps the number within four digits and makes the narrowing to int16_t below lossless: 12345
  // becomes 0, not a cut-off number.
  if (user_no < 0 || user_no > 9999) user_no = 0;
  return frame::UserNoText(static_cast<int16_t>(user_no));
}

// The order is the menu's order, and launch_lines_test.cpp checks the count.
constexpr SuiteProgram kPrograms[] = {
    {"dockets", "Delivery Dockets", LaunchKind::kPlain,
     "Enter delivery dockets, deposits and immediate invoices"},
    {"credits", "Returns & Credits", LaunchKind::kPlain,
     "Take goods back into stock and credit invoices"},
    {"payment", "Customer Payments", LaunchKind::kPlain,
     "Take a customer's payment and print a receipt"},
    {"reprint", "Reprint Documents", LaunchKind::kPlain,
     "Print dockets, returns, invoices and orders again"},
    {"chitvw", "Delivery Docket Enquiry", LaunchKind::kPlain, "Look up delivery docket lines"},
    {"backvw", "Return Docket Enquiry", LaunchKind::kPlain, "Look up return docket lines"},
    {"chrgvw", "Invoice Enquiry", LaunchKind::kPlain, "Look up invoice lines"},
    {"bondvw", "Deposits Held Enquiry", LaunchKind::kPlain, "Look up the deposits held"},
    {"cashvw", "Payment History Enquiry", LaunchKind::kPlain, "Look up the payments received"},
    {"debtvw", "Accounts Receivable", LaunchKind::kPlain,
     "Accounts receivable, unpaid invoices and customer notes"},
    {"enquiry", "Part Search", LaunchKind::kEnquiry,
     "Find a part by category and send it to a new docket"},
    {"gearuse", "Part Usage Enquiry", LaunchKind::kPlain, "Part usage and where hired parts are"},
    {"shelfchk", "Stocktake Enquiry", LaunchKind::kPlain, "Stocktake listings"},
    {"supplyvw", "Purchase Order Enquiry", LaunchKind::kPlain, "Look up purchase orders"},
    {"sitenr", "Job Sites", LaunchKind::kPlain,
     "Keep the job numbers and site addresses of customers"},
    {"setbiz", "Owner & Terminal Set-up", LaunchKind::kSetup,
     "Install the company on this terminal, owner's details, invoice messages"},
    {"kemo1", "Set-up, Other Edition", LaunchKind::kSetup, "The owner set-up of the other edition"},
};

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::span<const SuiteProgram> SuitePrograms() { return kPrograms; }

std::string DateText(const platform::DateTime& now) {
  // A month outside 1 to 12 is shown as Jan, so that the index into kMonths stays within the
  // table.
  const int month = (now.month >= 1 && now.month <= 12) ? now.month : 1;
  char buf[16];
  // The remainders bound the digits, so the text fits buf: 17, 12, 2026 gives "17-Dec-2026", 11
  // characters and the terminator.
  std::snprintf(buf, sizeof buf, "%02d-%s-%04d", now.day % 100, kMonths[month - 1],
                now.year % 10000);
  return buf;
}

std::string BuildLaunchLine(int user_no, std::string_view company, std::string_view date_text,
                            std::string_view suffix) {
  std::string line = UserNumberText(user_no);
  line += '2';
  line += company.substr(0, 1);
  line += std::string(date_text.substr(0, 11));
  // User number 4, scheme 1, company 1 and date 11 make 17. Filling a short date with blanks here
  // keeps the suffix starting at position 18.
  line.resize(17, ' ');
  line += suffix.substr(0, 3);
  return line;
}

std::string BuildSetupLaunchLine(int user_no, char setup_mode, std::string_view company,
                                 std::string_view date_text, std::string_view suffix) {
  std::string line = UserNumberText(user_no);
  line += setup_mode;
  line += '2';
  line += '0';
  line += company.substr(0, 1);
  line += std::string(date_text.substr(0, 11));
  // Two characters more than the plain line, the mode and the "0", so the suffix starts at
  // position 20.
  line.resize(19, ' ');
  line += suffix.substr(0, 3);
  return line;
}

std::optional<std::string> PartForDocket(std::string_view answer) {
  // An answer needs the leading "1" and at least one character of code after it.
  if (answer.size() < 2 || answer[0] != '1') return std::nullopt;
  std::string code(answer.substr(1, 10));
  if (frame::IsBlank(code)) return std::nullopt;
  // Padding comes after the blank test and gives a fixed width: "1LADEXT4" yields "LADEXT4" and
  // three blanks.
  code.resize(10, ' ');
  return code;
}

bool ValidCompanyRecord(std::string_view company) {
  return company.size() == 1 && company[0] >= '1' && company[0] <= '9';
}

}  // namespace outside
