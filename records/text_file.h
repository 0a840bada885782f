// Whole-file helpers for the small settings text files ("print.ter", "toka.dat"), and
// the line reader of text files of any size (report spools).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_file.h"
#include "records/record_file.h"

namespace records {

// The most a settings or text file read whole can hold: every valid one ("toka.dat",
// "print.ter", the owner and set-up files) is a few hundred bytes, so one larger is
// damaged and is never loaded.
inline constexpr uint64_t kSettingsFileLimit = 4096;

// Every byte of an open file into *text ("" when not open). A file longer than
// `max_bytes` is not read: false, *text empty.
bool ReadWholeFile(platform::SharedFile& file, uint64_t max_bytes, std::string* text);

// The lines of a text: each ends at CR LF, CR or LF; a last line without an ending
// counts when it is not empty.
std::vector<std::string> SplitLines(std::string_view text);

// The lines of an open text file, read in blocks of `block_bytes` with the memory of one
// block (and of a line longer than one). Each line ends at LF, a CR just before the LF
// being no part of it; a last line without LF is a line too (a CR at its end dropped
// the same way). Every other byte, a form feed included, stays in its line. The file's
// length is taken when reading starts. A file that is not open has no lines.
class LineReader {
 public:
  explicit LineReader(platform::SharedFile& file, size_t block_bytes = kScanBlockBytes);

  // The next line, without its ending, in *line (valid until the next call); false at
  // the end.
  bool Next(std::string_view* line);

 private:
  bool Fill();

  platform::SharedFile& file_;
  size_t block_bytes_;
  uint64_t size_ = 0;
  uint64_t offset_ = 0;
  std::vector<char> buf_;
  size_t pos_ = 0, end_ = 0;
  std::string carry_;  // a line begun in an earlier block
};

// Replaces the whole of `path` with `text` (the file created when missing), denying
// `deny` to others while it is written. The file is a group of its own: after a kill or
// a power cut at any point it holds its old text or the new one, never a part.
void WriteTextFile(const std::string& path, std::string_view text,
                   platform::Deny deny = platform::Deny::kWrite);

// A work file of the terminal's own that is made anew each time it is used (a print
// spool): created or emptied, then written, with no journal. Whoever needs it after a
// kill makes it again.
void WriteWorkFile(const std::string& path, std::string_view text,
                   platform::Deny deny = platform::Deny::kNone);

// For a save that replaces several files at once: the open of one of them as a member
// of the save's group (created when missing), and the replacement of its whole text
// through that member, which commits or is rolled back with the rest of the group.
platform::OpenRequest TextFileRequest(const std::string& path,
                                      platform::Deny deny = platform::Deny::kWrite);
void ReplaceText(platform::SharedFile& file, std::string_view text);

}  // namespace records
