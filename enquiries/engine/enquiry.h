// The enquiry engine: the frame shared by the counter's enquiry programs. A program is
// one constant `EnquiryProgram` table (its menus, dispatch rows, criteria sections, scan,
// list, full view and report) plus a few hooks; the engine owns the main loop, the
// criteria dialogs, the newest-first scan into the terminal's result file, the list
// window, the frame of the full view and the paged history report.
//
// Records travel through the engine as raw bytes in their stored layout: a hook decodes
// the record type it knows. Nothing here names a program.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/popup_menu.h"
#include "frame/session.h"

namespace enquiry {

class FullView;

// ---- criteria sections ----

enum class SectionKind {
  kNumber,    // one document number, 7 characters right-justified
  kRange,     // FROM and TO, 7 + 7 characters
  kCustomer,  // typed prefix, then the customer picker
  kProduct,   // typed prefix, then the product picker
  kJob,       // typed prefix, then the job picker (job number and customer code)
  kPerson,    // the user picker at once, no typing
  kCodeRange, // FROM and TO, 10 + 10 printable characters, an empty field as blanks
  kPickAtOnce, // the section's `picker` at once, no typing; its answer line kept whole
};

struct SectionDef {
  int code;
  SectionKind kind;
  std::string_view title = "";  // row 19, shown between characters 180 and 195
  std::string_view line20 = "", line21 = "", line22 = "";
  std::string_view help = "";  // row 25
  // kPickAtOnce: the picker, what follows the launch line's first 20 positions, and the
  // prefix of its hand-off file.
  std::string_view picker = "", tail = "", handoff = "";
};

// Where the criterion of a main-menu item comes from.
enum class CriterionFrom {
  kSection,  // the item's criteria section
  kText,     // the fixed text of the row ("H", "S", "Y", "")
  kCutoff,   // the month-ago cutoff text
  kToday,    // today's date as yyyymmdd, read when the item is chosen
};

// One choice of the main menu (and of its submenu, when it has one).
struct DispatchRow {
  int item;              // main-menu item, recognised by the label's first two characters
  int submenu = 0;       // menu number of the item's submenu; 0 when it has none
  int submenu_item = 0;  // the submenu's item (from 1)
  CriterionFrom from = CriterionFrom::kSection;
  int section = 0;             // section code (kSection)
  std::string_view text = "";  // kText
  int search_code = 0;
  int list_mode = 1;
  // An empty criterion goes back to the main menu without a search; otherwise the
  // search runs with it, matches nothing and the empty list returns at once.
  bool empty_returns = false;
};

// ---- the search ----

// Tests one stored record (raw bytes of the data file's layout).
using Matcher = std::function<bool(const uint8_t* record)>;

// The outstanding summaries: matching records are folded into one record per key,
// kept in key order (a map in memory, written out when the scan ends).
struct SummaryRule {
  bool (*applies)(int search_code);
  // The key of a record, as bytes compared in ascending byte order.
  std::string (*key)(int search_code, const uint8_t* record);
  // The summary record made from the first (newest) record met with a key.
  void (*start)(uint8_t* summary);
  // Adds a later record of the same key to the summary record.
  void (*add)(uint8_t* summary, const uint8_t* record);
};

struct ScanDef {
  std::string_view data_file = "";      // in the data directory ("docket.dat")
  size_t record_length = 0;             // of the data file
  size_t result_length = 0;             // of the result file (the record length unless made)
  std::string_view result_prefix = "";  // "chitvw." + terminal suffix, current directory
  std::string_view stack_prefix = "";   // a left-over summary stack file to delete; may be ""
  bool progress_box = false;            // the BUILDING DATA box while the scan runs
  // When set, the data file is walked in the order of this code index (in the data
  // directory) instead of newest first: the index and the data file are taken as one
  // group, index first, both read denying writes, and held while the walk runs (in
  // blocks; the records in batches, each read in ascending order). An entry's key is its first 10 bytes and its record number
  // the 32-bit integer just before its last byte; an entry whose record number is 0,
  // negative or past the data file's end is passed over.
  std::string_view index_file = "";
  size_t index_length = 0;
  // Entries whose key, trailing blanks removed, is "DELETED": passed over, or the end
  // of the walk (where deleted entries are kept after all live ones).
  bool stop_at_deleted = false;
};

// ---- list, full view, report ----

// The full-view labels: (row, column, text).
struct Label {
  int row, column;
  std::string_view text;
};

struct FullViewDef {
  int top = 0, left = 0, bottom = 0, right = 0;  // the box, colour 7 on 1
  std::span<const Label> labels = {};
  // Writes the values of one record (colour 15 on 1 is current).
  void (*show)(FullView& view, const uint8_t* record) = nullptr;
  // The log text of a record shown (written only for a user number other than 0).
  std::string (*log_text)(const uint8_t* record) = nullptr;
};

struct EnquiryProgram {
  frame::MenuTable menus = {};  // 1 main, 2 full view, 4 print, 6 and 7 printer chooser
  std::span<const DispatchRow> dispatch = {};
  std::span<const SectionDef> sections = {};
  // Pickers get "0000" as the user number text instead of the user's own.
  bool pickers_get_zero_user = false;
  // The left column of the criteria sections' box (its right column is 61).
  int criteria_box_left = 20;

  ScanDef scan = {};
  // The test of a search code for a criterion; null (or a matcher that is empty) when
  // the code matches nothing.
  Matcher (*make_matcher)(int search_code, std::string_view criterion) = nullptr;
  // For an index walk: the test of a search code on the index entry's key (10 bytes).
  // When it gives a matcher, a record is taken when its entry's key matches, and
  // make_matcher is not asked.
  Matcher (*make_index_matcher)(int search_code, std::string_view criterion) = nullptr;
  // For an index walk: true, with the first and last keys (10 bytes each) in *from and
  // *to, when the index matcher of the search code takes no key outside that range; the
  // walk then searches the sorted index for *from and ends after *to.
  bool (*index_key_range)(int search_code, std::string_view criterion, std::string* from,
                          std::string* to) = nullptr;
  const SummaryRule* summary = nullptr;
  // When set, the matches (data records, newest first, back to back) are handed over
  // once the data file is closed, and the result file holds what this makes of them
  // (records of scan.result_length).
  std::vector<uint8_t> (*make_results)(const frame::Session& session,
                                       const std::vector<uint8_t>& matches) = nullptr;

  // The list screen.
  std::string_view list_title = "";
  // Heading row 2 or 3 (`row`) of a list mode, from column 2.
  std::string (*heading)(int list_mode, int row) = nullptr;
  // The 78 characters of one record in a list mode (columns 2 to 79).
  std::string (*list_line)(int list_mode, const uint8_t* record) = nullptr;
  // Whether Enter opens the full view in a list mode.
  bool (*has_full_view)(int list_mode) = nullptr;
  // Enter beeps on a list without a full view (otherwise it is simply ignored).
  bool enter_beeps_without_view = false;
  FullViewDef full_view = {};
  // A third item of the full view's menu (menu 2): runs this with the record shown (a
  // second list of its own); then the list comes back with that record on its first
  // line and its full view open again.
  void (*view_side_list)(const frame::Session& session, const uint8_t* record) = nullptr;

  // The report.
  std::string_view report_title = "";  // tabbed to column 35 of the page head
  std::string_view spool_prefix = "";  // "enqd." + terminal suffix
  // Report heading lines of a list mode between the two rules (may be none).
  std::vector<std::string> (*report_headings)(int list_mode) = nullptr;
  std::string (*report_line)(int list_mode, const uint8_t* record) = nullptr;
  // The column (from 0) of a report line that carries a stored flag byte as it is: a NUL
  // there is printed as stored; everywhere else control bytes print as blanks. -1: none.
  int report_flag_column = -1;
  std::string_view report_log_text = "";   // "Created ... report"
  std::string_view printed_log_text = "";  // "Printed Above ... Report"
};

// ---- the pieces, for programs and tests ----

// The program's whole run after start-up: the menu table is installed, then the main
// loop until Esc on the main menu.
void EnquiryMain(const EnquiryProgram& program, frame::Session& session);

// The month-ago cutoff, yyyymmdd, from a system date text mm-dd-yyyy: the month before
// with the day kept as it stands (31 March gives the year's month 02 with day 31).
std::string MonthAgoCutoff(std::string_view system_date_text);

// The dialog of one section; the criterion, empty when the operator left with Esc.
std::string CriteriaInput(const EnquiryProgram& program, const frame::Session& session,
                          int section_code);

// Empties the result file and fills it from a newest-first scan of the data file.
void RecordSearch(const EnquiryProgram& program, const frame::Session& session, int search_code,
                  std::string_view criterion);

// The list of the result file, its full view and the print menu.
void ResultBrowse(const EnquiryProgram& program, const frame::Session& session, int list_mode);

// The paged report of the result file, printed through the printer chooser.
void HistoryReport(const EnquiryProgram& program, const frame::Session& session, int list_mode);

}  // namespace enquiry
