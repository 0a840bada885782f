// The per-terminal copy of a sub category's index that the product list browses.
#include <algorithm>
#include <vector>

#include "frame/pictures.h"
#include "frame/progress_box.h"
#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/product.h"
#include "records/record_file.h"
#include "stock/enquiry/part_search.h"

namespace enquiry {

using platform::Access;
using platform::Deny;

std::string TemporaryIndexName(const frame::Session& session, int32_t file_no) {
  return session.WorkFile("p" + frame::NumberDigits(file_no) + ".");
}

bool BuildCategoryIndex(const frame::Session& session, int32_t file_no) {
  const std::string idx_path = session.DataFile(records::CategoryIndexFile(file_no));
  const std::string dat_path = session.DataFile(records::CategoryDataFile(file_no));
  // The category's files are written outside the suite: never created here.
  if (!platform::FileExists(idx_path) || !platform::FileExists(dat_path)) return false;

  // Index before its data file, as a stock movement takes them.
  platform::Group group = platform::OpenGroup({
      {idx_path, Access::kRead, Deny::kWrite},
      {dat_path, Access::kRead, Deny::kNone},
  });
  platform::SharedFile& idx = group[0];
  if (!idx.is_open()) return false;
  // Emptied first, so that an older, longer copy leaves nothing behind the new one.
  platform::SharedFile copy =
      platform::SharedFile::Open(TemporaryIndexName(session, file_no), Access::kReadWrite,
                                 Deny::kNone, platform::Disposition::kCreateTruncate);

  constexpr size_t kLength = records::CodeIndexRecord::kLength;
  const int32_t entries = records::CountRecords(idx, kLength);
  frame::BuildingProgressBox box(entries);

  // Whole entries in large blocks, byte for byte (deleted entries and flags included).
  constexpr int32_t kPerBlock = static_cast<int32_t>(records::kScanBlockBytes / kLength);
  std::vector<uint8_t> block;
  int32_t copied = 0;
  while (copied < entries) {
    const int32_t n = std::min(kPerBlock, entries - copied);
    block.resize(static_cast<size_t>(n) * kLength);
    const uint64_t offset = static_cast<uint64_t>(copied) * kLength;
    idx.ReadAt(offset, block);
    copy.WriteAt(offset, block);
    copied += n;
    box.Examined(copied);
  }
  box.Final(copied);
  return true;
}

}  // namespace enquiry
