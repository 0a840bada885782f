// enquiry: the part search. The operator walks the category tree ("cat.dat": main
// categories, then the sub categories of one), then lists the products of one sub
// category from a typed code onwards, through a per-terminal copy of its index.
//
// Started by the launcher (mode "1"), by dockets (mode "2", or any other, or none) or
// by shelfchk (modes "3" and "4"), it hands its answer back in a one-line hand-off
// file and ends; Esc on the main level ends it with the caller's empty line untouched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "records/category.h"

namespace enquiry {

// Who started the search, from position 21 of the launch line.
inline constexpr char kModeLauncher = '1';
inline constexpr char kModeMainCategory = '3';
inline constexpr char kModeSubCategory = '4';

// The grid of one level: 4 columns of 13 slots.
inline constexpr int kSlotsPerColumn = 13;
inline constexpr int kMaxSlots = 52;
// The run error that stops the program when a level has more entries than slots.
inline constexpr int kErrTooManyCategories = 9;

struct SearchContext {
  const frame::Session& session;
  char mode;  // ' ' when the launch line has no position 21
};

// The program's main loop: the category search, until Esc on the main level.
void PartSearchMain(frame::Session& session);

// ---- category levels ----

// The entries of one level among `all` (in file order): those whose level and
// parent_no are the ones asked for, ordered by name in unsigned byte order, trailing
// blanks included, equal names keeping their file order.
std::vector<records::CategoryRecord> LevelEntries(const std::vector<records::CategoryRecord>& all,
                                                  int16_t level, int16_t parent_no);
// The records of "cat.dat" in the data directory (read, denying nothing) whose level and
// parent_no are the ones asked for, in file order, read in one scan of large blocks; none
// when the file does not exist. Only the first kMaxSlots + 1 are kept: one more than the
// grid holds is enough to stop the level, so the memory used never grows with the file.
std::vector<records::CategoryRecord> ReadCategories(const std::string& data_dir, int16_t level,
                                                    int16_t parent_no);

// Screen place of slot `index` (0-based).
int SlotRow(int index);
int SlotColumn(int index);

// The arrow keys on a level of `count` entries, current entry from 1.
int CursorUp(int current, int count);
int CursorDown(int current, int count);
int CursorRight(int current, int count);
int CursorLeft(int current, int count);

// The two-level category screen. Returns when the operator leaves the main level.
void CategorySearch(const SearchContext& ctx);

// ---- the product list of one sub category ----

// The temporary index of category file `file_no`: "p" + n + "." + terminal suffix, in
// the current directory.
std::string TemporaryIndexName(const frame::Session& session, int32_t file_no);

// Copies "p" + n + ".idx" of the data directory, deleted entries included, to the
// temporary index (emptied first), showing the count as it goes. Returns false, with
// nothing copied or created, when the category's index or data file does not exist. The
// copy is made in blocks, whatever the index's length.
bool BuildCategoryIndex(const frame::Session& session, int32_t file_no);

// The entry at which a search for `search_code` places the list, among the first
// `count` codes: the first of entries 1 .. count - 1 not below it, else count. A blank
// search code places the list at entry 1. (The product list applies the rule reading its
// index in blocks; it never loads the index.)
int32_t PlaceList(const std::vector<std::string>& codes, int32_t count,
                  std::string_view search_code);

// The product list of one sub category over its temporary index. Returns when the
// operator leaves it with Esc (the temporary index deleted); ends the program after
// an answer.
void StockIndexSearch(const SearchContext& ctx, int32_t file_no, std::string_view search_code,
                      std::string_view main_name, std::string_view sub_name);

// ---- answers ----

// Writes `line` as the one line of the hand-off file of the mode: "menu1-5." for the
// launcher, "enqu14-1." for the others.
void WriteAnswer(const SearchContext& ctx, std::string_view line);
// Ends the program once an answer has been written.
[[noreturn]] void EndAfterAnswer();

}  // namespace enquiry
