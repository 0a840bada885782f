/*
 * Prepares a run before its document is printed: shows the waiting screen, checks the number
 * index, and gathers printer settings and page layout into one PrintSettings. Problems go to the
 * caller's SettingsStop, which ends the program, so no function here returns an error. Page
 * builders take the PageSetup, and AppendToSpool turns their lines into spool text.
 */
#include "counter/documents/print_settings.h"

#include <array>

#include "frame/pictures.h"
#include "frame/print_spool.h"
#include "frame/run_error_handler.h"
#include "frame/screen_kit.h"
#include "platform/env.h"
#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/number_index.h"
#include "records/owner_details.h"
#include "records/record_file.h"
#include "records/run_errors.h"
#include "records/text_file.h"

namespace documents {

void ShowPrintingAgain(const std::function<void()>& draw_screen, std::string_view document,
                       int32_t number) {
  frame::SetColours(frame::kPlainColours);
  frame::Con().Clear();
  draw_screen();
  frame::ShowHelpLine(frame::kHelpLineColours.fg, frame::kHelpLineColours.bg, "");
  frame::SetColours(frame::kMessageColours);
  frame::DrawBox(10, 20, 12, 61);
  frame::CentreText(11, "Printing Again:- " + std::string(document) + " " + std::to_string(number));
  frame::Con().Refresh();
}

void StopOnNumberIndexFault(const std::string& data_dir, const char* index_file,
                            const SettingsStop& stop) {
  // Zero means a number can be taken. Only an overflow has its own message; every other fault is
  // reported as a damaged file.
  const int fault = records::NumberIndexFault(data_dir + index_file);
  if (fault == 0) return;
  frame::StopFor(stop, fault == records::kErrNumberOverflow ? kNoNumbersLeft : kFileDamaged, index_file);
}

PrintSettings ReadPrintSettings(const std::string& data_dir, const SettingsStop& stop) {
  if (!platform::FileExists(records::kPrintTer)) {
    frame::StopFor(stop, kCannotFindFile, records::kPrintTer);
  }
  // "toka.dat" is read once, reading and denying writes, and checked before use.
  const records::OwnerDetailsFile owner = frame::ReadCheckedOwnerDetails(data_dir, stop);
  PrintSettings s;
  s.printer = frame::ReadCheckedPrinterSettings(stop);
  s.page.page_length = s.printer.page_length;
  if (s.printer.letterhead()) {
    const std::array<std::string, 8> letterhead = records::LetterheadLines(owner);
    for (size_t i = 0; i < letterhead.size(); ++i) {
      // The first seven letterhead lines are centred; the eighth goes in just as LetterheadLines
      // built it.
      s.page.heading.push_back(i < 7 ? frame::CentredLine(letterhead[i]) : letterhead[i]);
    }
  } else {
    s.page.heading = BlankHeading();
  }
  return s;
}

// Text already in the spool stays, so copies can be added one after another; an empty line still
// gives its CR LF.
void AppendToSpool(std::string* spool, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    spool->append(line);
    spool->append("\r\n");
  }
}

}  // namespace documents
