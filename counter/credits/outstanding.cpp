// A docket's lines that still have goods out.
#include "counter/credits/credits.h"
#include "records/number_index.h"
#include "records/record_file.h"

namespace credits {

using platform::Access;
using platform::Deny;

std::vector<records::DocketLineRecord> OutstandingLines(platform::SharedFile& docket_idx,
                                                        platform::SharedFile& docket_dat,
                                                        const std::string& number) {
  std::vector<records::DocketLineRecord> out;
  // Numbers are compared in their stored right-justified form, which orders them.
  // The entries are compared as stored, and only the one found is decoded: an index of
  // any length is read at the speed of the disk.
  int32_t first_record = 0;
  {
    records::BlockScan scan(docket_idx, records::NumberIndexRecord::kLength,
                            records::ScanDirection::kForward);
    while (const uint8_t* entry = scan.Next()) {
      const std::string_view entry_no(reinterpret_cast<const char*>(entry), 7);
      if (number < entry_no) break;
      if (entry_no == number) {
        first_record = records::NumberIndexRecord::Decode(entry).first_record;
        break;
      }
    }
  }
  const int32_t lines = records::CountRecords(docket_dat, records::DocketLineRecord::kLength);
  if (first_record < 1 || first_record > lines) return out;

  records::RecordScan<records::DocketLineRecord> scan(
      docket_dat, records::RecordScan<records::DocketLineRecord>::Direction::kForward, first_record);
  records::DocketLineRecord line;
  int32_t of_docket = 0;
  while (scan.Next(&line) && line.doc_no <= number) {
    if (line.doc_no != number) continue;
    if (++of_docket > records::kMostDocketLines) {
      records::ReportDamagedFile(docket_dat.path());
      return {};
    }
    // Only goods still out come back: a line returned in full (or beyond) is left out.
    const int64_t still_out = int64_t{line.qty_out} - line.qty_returned;
    if (still_out <= 0) continue;
    line.qty_out = static_cast<int32_t>(still_out);
    line.qty_returned = 0;
    out.push_back(line);
  }
  return out;
}

void CopyOutstandingLines(const std::string& number, const std::string& data_dir,
                          const std::string& work_path) {
  const std::string idx_path = data_dir + records::kDocketIdx;
  const std::string dat_path = data_dir + records::kDocketDat;
  if (!platform::FileExists(idx_path) || !platform::FileExists(dat_path)) return;
  std::vector<records::DocketLineRecord> lines;
  {
    platform::Group group = platform::OpenGroup({
        {idx_path, Access::kRead, Deny::kWrite},
        {dat_path, Access::kRead, Deny::kWrite},
    });
    lines = OutstandingLines(group[0], group[1], number);
  }
  if (!lines.empty()) WriteWorkFile(work_path, lines);
}

}  // namespace credits
