// Fixture pieces of the enquiry programs' whole-program tests: stand-in pickers that
// answer what the test chose and record how they were started, a company's customers
// and job sites, printers mapped to files, and screen rows read back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/docket_line.h"
#include "tests/e2e/fixture.h"
#include "tests/e2e/harness.h"

namespace enquiry_test {

// Stand-ins for the pickers "customer", "products", "sitenr" and "users" in the folder
// "fake" of the terminal: each appends "<name> <launch line>" to "picks.log" and hands
// back the contents of "answer.<name>" (nothing picked when that file is missing).
// Returns the RunOptions that put them first on the PATH, with LPT1 mapped to "lpt1.txt"
// in the terminal.
e2e::RunOptions FakePickers(const e2e::Terminal& t);
// The answer the stand-in `picker` gives next.
void Answer(const e2e::Terminal& t, std::string_view picker, std::string_view answer);
// The lines of "picks.log".
std::vector<std::string> Picks(const e2e::Terminal& t);

// The customers ABBEYCON, BRIGGS and FORBES, and the job J100 of FORBES.
void WriteCompanyFiles(const e2e::Terminal& t);

// "print.ter" (page length 66, reports asking for a printer) and "toka.dat" whose first
// line is "METRO EQUIPMENT HIRE".
void WriteReportSettings(const e2e::Terminal& t);

// A docket or return line, as the tests write them.
struct L {
  const char* doc;
  const char* customer;
  const char* job;
  const char* deliver;
  const char* product;
  const char* name;
  char type;
  int32_t price;
  int32_t out;
  int32_t returned;
  int32_t date_out;
  int16_t sent = 0;
  int16_t received = 0;
  const char* cross_ref = "";
  int32_t date_in = 0;
  int32_t return_done = 0;  // 0: the day it came back
};

records::DocketLineRecord Record(const L& l);
// The bytes of "docket.dat" or "returns.dat" holding `lines` in the order given.
std::string Lines(const std::vector<L>& lines);

// The keys that pick main-menu item n (the bar starting on item 1).
std::string Item(int n);

// The printed lines of "lpt1.txt" (CR LF ends), the probe line included.
std::vector<std::string> PrintedLines(const e2e::Terminal& t);

// The log records of user 7: their texts, blanks trimmed.
std::vector<std::string> LogTexts(const e2e::Terminal& t);

// The criteria sections' box on `screen`: from row 19, column `left`, to row 23, column 61.
void ExpectCriteriaBox(const e2e::Screen& screen, int left);

// The text of list lines 1 to n (rows 5 on), columns 2 to 79.
std::vector<std::string> ListLines(const e2e::Screen& screen, int n);

}  // namespace enquiry_test
