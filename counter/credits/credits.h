// The return in hand, shared by the sections, the pick screen and the processing.
//
// A return lives in the work file "credits." + terminal suffix (current directory): one
// DocketLineRecord per line, record 1 upwards. A line copied from a docket holds the
// docket line with qty_out = what is still out and qty_returned 0; the pick screen sets
// qty_returned = qty_out on the lines that come back and, for an already invoiced hire
// line, the hire charges to credit (cents) in return_done_date. A money credit is one
// line (product "N/Stock"). A line whose qty_returned is 0 is not part of the return.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "platform/shared_file.h"
#include "records/docket_line.h"

namespace credits {

inline constexpr std::string_view kWorkFilePrefix = "credits.";

// ---- the work file (work_file.cpp) ----

// Every line of the work file at `path` (none when it does not exist). It holds lines of
// one docket: more than records::kMostDocketLines is a damaged work file, named in the
// damaged-file box, and the program ends.
std::vector<records::DocketLineRecord> ReadWorkFile(const std::string& path);
// Creates the work file anew holding `lines`.
void WriteWorkFile(const std::string& path, const std::vector<records::DocketLineRecord>& lines);
// Rewrites line n (from 1) of the work file.
void WriteWorkLine(const std::string& path, int32_t n, const records::DocketLineRecord& line);
// True for a line that is part of the return.
inline bool IsMarked(const records::DocketLineRecord& line) { return line.qty_returned > 0; }

// ---- a docket's outstanding lines (outstanding.cpp) ----

// The lines of docket `number` (7 characters, right-justified) that still have goods
// out, in "docket.dat" order, each with qty_out = its qty_out − qty_returned and
// qty_returned 0. Read from "docket.idx" and "docket.dat", open in the caller's group:
// the index from entry 1 to the docket's entry, then the lines from its first_record
// while their number is not greater. A number not in the index, or an entry whose
// first_record is not a record of "docket.dat", gives nothing. A docket of more than
// records::kMostDocketLines lines shows "docket.dat" damaged (the damaged-file box, and
// the program ends; nothing should the handler go on).
std::vector<records::DocketLineRecord> OutstandingLines(platform::SharedFile& docket_idx,
                                                        platform::SharedFile& docket_dat,
                                                        const std::string& number);

// Fills the work file (which the caller has emptied) with the outstanding lines of
// docket `number`, taking "docket.idx" then "docket.dat" (reading, denying writes) as
// one group for the read. Missing docket files give nothing.
void CopyOutstandingLines(const std::string& number, const std::string& data_dir,
                          const std::string& work_path);

// ---- the screens ----

// The two sections' titles: the return against a docket, and the money credit.
inline constexpr std::string_view kDocketTitle = "Credit Back Parts Section";
inline constexpr std::string_view kMoneyTitle = "Return Parts Back into Stock Section";

// A section's title bar and its frame (2, 1)-(24, 80) in 7 on 1.
void DrawSectionFrame(const frame::Session& session, std::string_view title);

// The main menu until Esc.
void CreditsMain(frame::Session& session);
// One section until Esc at its first entry field.
void DocketReturnSection(frame::Session& session);
void DollarCreditSection(frame::Session& session);

// The money credit for `customer_code` (10 characters): the customer's details, the
// amount and the Y/N question. On "Y" the money-credit line is record 1 of the work file
// (which the caller emptied); on "N" nothing is written.
void MoneyCreditLine(frame::Session& session, const std::string& customer_code);

// The return of the work file's marked lines, `current` being the first of them: the
// customer and delivery details, the next return number and the acceptance question;
// on "Y" the return is saved (return_save.h), printed and logged. The work file is
// deleted either way.
void ProcessReturn(frame::Session& session, const records::DocketLineRecord& current);

// At start-up: finishes a return that a killed run of this terminal left half saved.
void FinishLeftReturn(frame::Session& session);

// The return pick screen over the work file. draw_only: paints the list behind another
// panel and returns; otherwise the operator marks lines until "  Finish & Quit    " or
// Esc on the menu. An empty work file draws nothing.
void ReturnPickScreen(bool draw_only, frame::Session& session);

}  // namespace credits
