// The pick list of the outside pickers: the records of one file in code order in the
// list window, opened at the text the caller typed. Up and Down move the current line,
// Page Up and Page Down a window at a time, Home and End to the ends; Enter picks the
// current line, Esc picks nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outside {

struct PickEntry {
  std::string code;  // the stored code (10 characters, blank-padded)
  std::string row;   // the line shown in the list window, from column 2
};

struct PickScreen {
  std::string title;           // centred on the title bar
  std::string date_text = {};  // the launch line's date at column 69 of the title bar
  std::string subtitle;        // row 2
  std::string heading;         // row 3, the column headings
};

// The entries of a pick list, read on demand: only the rows shown need be read.
class PickSource {
 public:
  virtual ~PickSource() = default;
  virtual size_t size() = 0;
  // Entry i (i < size()); the reference holds until the next call.
  virtual const PickEntry& At(size_t i) = 0;
};

// A list held whole in memory.
class PickVector final : public PickSource {
 public:
  explicit PickVector(const std::vector<PickEntry>& entries) : entries_(entries) {}
  size_t size() override { return entries_.size(); }
  const PickEntry& At(size_t i) override { return entries_[i]; }

 private:
  const std::vector<PickEntry>& entries_;
};

// Whether the list opens at `code`: its code, without trailing blanks, is not below
// `typed` (already without trailing blanks).
bool OpensAt(std::string_view code, std::string_view typed);

// Where the list opens: the first entry whose code, without its trailing blanks, is
// not below `typed` (also without trailing blanks); the last entry when every code is
// below it; the first when `typed` is blank.
size_t PlaceList(const std::vector<PickEntry>& entries, std::string_view typed);

// Shows the list with entry `start` on the first line and lets the operator move and
// pick. Returns the index of the entry picked, or nothing (Esc). An empty list says so
// and picks nothing after a key.
std::optional<size_t> RunPickList(const PickScreen& screen, PickSource& entries, size_t start);
std::optional<size_t> RunPickList(const PickScreen& screen, const std::vector<PickEntry>& entries,
                                  size_t start);

}  // namespace outside
