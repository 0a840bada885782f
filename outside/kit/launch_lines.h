// The lines the launcher starts the suite's programs with, and the date text it
// puts in them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace outside {

// How the launcher starts a program.
enum class LaunchKind {
  kPlain,    // the 20-character launch line
  kEnquiry,  // the launch line + "1": a part chosen there goes to a new docket
  kSetup,    // the set-up programs' own 22-character line
};

struct SuiteProgram {
  std::string_view name;         // executable, found through PATH
  std::string_view description;  // shown on the launcher's menu
  LaunchKind kind;
  std::string_view help;  // the help line while it is highlighted
};

// The seventeen programs in the order of the launcher's menu.
std::span<const SuiteProgram> SuitePrograms();

// "17-Dec-2026": day, month abbreviation and year, 11 characters.
std::string DateText(const platform::DateTime& now);

// The 20-character launch line: user number (4 digits), scheme "2", the company's
// record of "menu.con", the date text, the terminal suffix.
std::string BuildLaunchLine(int user_no, std::string_view company, std::string_view date_text,
                            std::string_view suffix);

// The set-up programs' 22-character line: user number, set-up mode, scheme "2", the
// pass-through character "0", the company's record, the date text, the suffix.
std::string BuildSetupLaunchLine(int user_no, char setup_mode, std::string_view company,
                                 std::string_view date_text, std::string_view suffix);

// The part the part search handed back to the launcher ("1" and the product code):
// the product code padded with blanks to 10, or nothing.
std::optional<std::string> PartForDocket(std::string_view answer);

// A company is a record of "menu.con": one digit 1 to 9.
bool ValidCompanyRecord(std::string_view company);

}  // namespace outside
