// "toka.dat" (data directory): the owner's 14 lines, and the letterhead built from them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace records {

inline constexpr char kTokaDat[] = "toka.dat";

struct OwnerDetailsFile {
  static constexpr size_t kLines = 14;
  // Lines 1-14 at [0]-[13], each whole, blanks kept: trading name, business name,
  // postal address, suburb, state, postcode, phone, fax, business address, suburb,
  // state, postcode, company number, owner's name.
  std::array<std::string, kLines> lines;

  const std::string& line(size_t n) const { return lines[n - 1]; }  // n from 1
  const std::string& trading_name() const { return line(1); }
};

// Takes the first 14 lines of a "toka.dat" text (ended by CR LF, CR or LF) into *owner;
// lines the text lacks stay as they were. False when the text holds fewer than 14.
bool ParseOwnerDetails(std::string_view text, OwnerDetailsFile* owner);

// What reading a settings file found.
enum class SettingsFault {
  kNone,
  kMissing,     // no such file
  kDamaged,     // larger than any valid one (kSettingsFileLimit): not read
  kIncomplete,  // too short, or a setting out of its range
};

// Reads data_dir + "toka.dat" as ReadOwnerDetails does, telling what was wrong instead
// of raising it.
SettingsFault TryReadOwnerDetails(const std::string& data_dir, OwnerDetailsFile* owner);

// Reads data_dir + "toka.dat": opened for input denying writes, 14 lines (ended by CR
// LF, CR or LF), closed. A missing file goes to the handler (53); fewer than 14 lines
// raise kErrInputPastEnd (62), as does a file larger than any valid one; both are
// unforeseen. A longer file is read to line 14.
// If the handler skips, the lines read so far are kept and the rest are empty.
OwnerDetailsFile ReadOwnerDetails(const std::string& data_dir);

// The text of "toka.dat": each line with its trailing blanks removed, CR LF.
std::string OwnerDetailsText(const OwnerDetailsFile& owner);
// Writes data_dir + "toka.dat", each line with its trailing blanks removed, CR LF.
void WriteOwnerDetails(const std::string& data_dir, const OwnerDetailsFile& owner);

// The eight letterhead lines: the first seven are centred on the 80-column line by the
// printer, the eighth (79 equals signs) is printed as it is.
//   1 line 1; 2 asterisks, four more than line 1; 3 line 3; 4 line 4;
//   5 line 5 trimmed + five blanks + line 6 trimmed;
//   6 "Ph:- " + line 7 trimmed + five blanks + "Fax:- " + line 8 trimmed;
//   7 "ACN No. " + line 13 trimmed; 8 79 "=".
std::array<std::string, 8> LetterheadLines(const OwnerDetailsFile& owner);

}  // namespace records
