/*
 * Reads, writes and lays out the owner's details. Both readers load the whole file into a string
 * and hand it to ParseOwnerDetails; they differ in that one returns a SettingsFault and the other
 * raises a run error. OwnerDetailsText is the way back to file form, and LetterheadLines builds
 * the printed heading from the same numbered lines.
 */
#include "records/owner_details.h"

#include "platform/run_error.h"
#include "platform/shared_file.h"
#include "records/coding.h"
#include "records/record_file.h"
#include "records/run_errors.h"
#include "records/text_file.h"

namespace records {

bool ParseOwnerDetails(std::string_view text, OwnerDetailsFile* owner) {
  const std::vector<std::string> lines = SplitLines(text);
  // Lines are copied before the count is judged, so a short text still replaces the first ones;
  // lines past the 14th are ignored.
  for (size_t i = 0; i < OwnerDetailsFile::kLines && i < lines.size(); ++i) {
    owner->lines[i] = lines[i];
  }
  return lines.size() >= OwnerDetailsFile::kLines;
}

// *owner is untouched for kMissing and kDamaged, but may be partly overwritten for kIncomplete.
SettingsFault TryReadOwnerDetails(const std::string& data_dir, OwnerDetailsFile* owner) {
  std::string text;
  {
    platform::SharedFile f;
    if (!OpenIfExists(data_dir + kTokaDat, platform::Access::kRead, platform::Deny::kWrite, &f)) {
      return SettingsFault::kMissing;
    }
    if (!ReadWholeFile(f, kSettingsFileLimit, &text)) return SettingsFault::kDamaged;
  }
  return ParseOwnerDetails(text, owner) ? SettingsFault::kNone : SettingsFault::kIncomplete;
}

OwnerDetailsFile ReadOwnerDetails(const std::string& data_dir) {
  OwnerDetailsFile owner;
  std::string text;
  {
    platform::SharedFile f = platform::SharedFile::Open(
        data_dir + kTokaDat, platform::Access::kRead, platform::Deny::kWrite);
    if (!f.is_open()) return owner;
    if (!ReadWholeFile(f, kSettingsFileLimit, &text)) platform::RaiseRunError(kErrInputPastEnd);
  }
  // If the raise returns, the lines already parsed are still in owner and are returned.
  if (!ParseOwnerDetails(text, &owner)) platform::RaiseRunError(kErrInputPastEnd);
  return owner;
}

std::string OwnerDetailsText(const OwnerDetailsFile& owner) {
  std::string text;
  for (const std::string& line : owner.lines) {
    // Only trailing blanks go, so an indented line keeps its indent.
    text += TrimRight(line);
    text += "\r\n";
  }
  return text;
}

void WriteOwnerDetails(const std::string& data_dir, const OwnerDetailsFile& owner) {
  WriteTextFile(data_dir + kTokaDat, OwnerDetailsText(owner));
}

std::array<std::string, 8> LetterheadLines(const OwnerDetailsFile& owner) {
  auto trimmed = [&](size_t n) { return std::string(TrimRight(owner.line(n))); };
  return {
      owner.line(1),
      std::string(owner.line(1).size() + 4, '*'),
      owner.line(3),
      owner.line(4),
      trimmed(5) + "     " + trimmed(6),
      "Ph:- " + trimmed(7) + "     " + "Fax:- " + trimmed(8),
      "ACN No. " + trimmed(13),
      std::string(79, '='),
  };
}

}  // namespace records
