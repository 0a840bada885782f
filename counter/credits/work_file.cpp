// The return's work file "credits." + suffix.
#include "counter/credits/credits.h"
#include "records/record_file.h"

namespace credits {

using platform::Access;
using platform::Deny;
using platform::Disposition;

// Reads the whole work file in one block, while the two writers below either replace it entirely
// or rewrite one record in place.
std::vector<records::DocketLineRecord> ReadWorkFile(const std::string& path) {
  auto file = records::RecordFile<records::DocketLineRecord>::OpenIfExists(path, Access::kRead,
                                                                         Deny::kNone);
  std::vector<records::DocketLineRecord> lines;
  // Checked before Count() sets the size of the read. A file that fails the bound gives an empty
  // list, which the caller cannot tell from a file with no lines.
  if (!records::WithinRecordBound(file.file(), records::DocketLineRecord::kLength,
                                  records::kMostDocketLines)) {
    return lines;
  }
  file.ReadBlock(1, file.Count(), &lines);
  return lines;
}

void WriteWorkFile(const std::string& path, const std::vector<records::DocketLineRecord>& lines) {
  // Truncated on opening, so an empty `lines` leaves an empty file.
  auto file = records::RecordFile<records::DocketLineRecord>::Open(
      path, Access::kReadWrite, Deny::kNone, Disposition::kCreateTruncate);
  file.AppendAll(lines);
}

void WriteWorkLine(const std::string& path, int32_t n, const records::DocketLineRecord& line) {
  auto file = records::RecordFile<records::DocketLineRecord>::Open(path, Access::kReadWrite,
                                                                   Deny::kNone);
  // Records count from 1, as in ReadBlock above.
  file.Write(n, line);
}

}  // namespace credits
