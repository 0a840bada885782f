// The search: the data file scanned from its last record to its first in large blocks,
// each record tested on its stored bytes, the matches written to the terminal's result
// file in large writes (or folded into summaries, or handed to the program to make its
// result records once the data file is closed).
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "enquiries/engine/buffered_writer.h"
#include "enquiries/engine/enquiry.h"
#include "frame/pictures.h"
#include "frame/progress_box.h"
#include "frame/screen_kit.h"
#include "platform/shared_file.h"
#include "records/code_index.h"
#include "records/coding.h"
#include "records/letter_index.h"
#include "records/record_file.h"

namespace enquiry {
namespace {

bool IsDeletedKey(const uint8_t* entry) {
  return std::memcmp(entry, records::kDeletedKey.data(), records::kDeletedKey.size()) == 0;
}

// The number of the first deleted entry among entries 1..last of an open index, or 0
// when there is none; read in blocks.
int32_t FirstDeletedEntry(platform::SharedFile& index, size_t length, int32_t last) {
  std::vector<uint8_t> block;
  for (int32_t from = 1; from <= last; from += records::kIndexBlockEntries) {
    const int32_t n = std::min(records::kIndexBlockEntries, last - from + 1);
    block.resize(static_cast<size_t>(n) * length);
    if (!index.ReadAt(static_cast<uint64_t>(from - 1) * length, block)) return 0;
    for (int32_t i = 0; i < n; ++i) {
      if (IsDeletedKey(block.data() + static_cast<size_t>(i) * length)) return from + i;
    }
  }
  return 0;
}

// The data file's records in the order of its code index, the two taken as one group
// (index first) and held while they are walked; the matches go to `writer`. A search
// whose index matcher takes only a range of keys starts at the first key of the range
// (a binary search of the index) and stops after its last, reading only the records of
// the keys taken.
void IndexWalk(const EnquiryProgram& program, const frame::Session& session, int search_code,
               std::string_view criterion, BufferedWriter& writer) {
  const ScanDef& scan = program.scan;
  const std::string idx_path = session.DataFile(scan.index_file);
  const std::string dat_path = session.DataFile(scan.data_file);
  if (!platform::FileExists(idx_path) || !platform::FileExists(dat_path)) return;
  platform::Group group = platform::OpenGroup({
      {idx_path, platform::Access::kRead, platform::Deny::kWrite},
      {dat_path, platform::Access::kRead, platform::Deny::kWrite},
  });
  if (!group.all_open()) return;
  platform::SharedFile& index = group[0];
  platform::SharedFile& data = group[1];
  if (records::CountRecords(data, scan.record_length) == 0) return;

  const Matcher key_match = program.make_index_matcher
                                ? program.make_index_matcher(search_code, criterion)
                                : Matcher();
  const Matcher match = key_match || !program.make_matcher
                            ? Matcher()
                            : program.make_matcher(search_code, criterion);
  if (!key_match && !match) return;

  std::string from, to;
  int32_t first = 1;
  const bool ranged = key_match && program.index_key_range &&
                      program.index_key_range(search_code, criterion, &from, &to);
  if (ranged) {
    if (from > to) return;
    const auto before = [&](const uint8_t* e) {
      return std::memcmp(e, from.data(), from.size()) < 0;
    };
    const int32_t live = records::CountLiveIndexEntries(index, scan.index_length);
    first = records::FirstNotBefore(index, scan.index_length, 1, live, before);
    if (scan.stop_at_deleted) {
      // A walk that ends at the first deleted entry never reaches the entries after it,
      // even where a damaged index holds one before live ones: the search keeps to the
      // entries before it.
      const int32_t deleted = FirstDeletedEntry(index, scan.index_length, first - 1);
      if (deleted != 0) {
        first = records::FirstNotBefore(index, scan.index_length, 1, deleted - 1, before);
      }
    }
  }
  records::IndexOrderWalk walk(index, scan.index_length, data, scan.record_length, first);
  walk.Where([&](const uint8_t* entry) {
    if (IsDeletedKey(entry)) {
      return scan.stop_at_deleted ? records::EntryTest::kStop : records::EntryTest::kSkip;
    }
    if (ranged && std::memcmp(entry, to.data(), to.size()) > 0) return records::EntryTest::kStop;
    if (key_match && !key_match(entry)) return records::EntryTest::kSkip;
    return records::EntryTest::kTake;
  });
  while (const uint8_t* rec = walk.Next()) {
    if (!key_match && !match(rec)) continue;
    writer.Add(rec, scan.record_length);
  }
}

}  // namespace

void RecordSearch(const EnquiryProgram& program, const frame::Session& session, int search_code,
                  std::string_view criterion) {
  const ScanDef& scan = program.scan;
  const std::string result_path = session.WorkFile(scan.result_prefix);
  platform::RemoveFile(result_path);
  if (!scan.stack_prefix.empty()) platform::RemoveFile(session.WorkFile(scan.stack_prefix));

  if (!scan.index_file.empty()) {
    platform::SharedFile result =
        platform::SharedFile::Open(result_path, platform::Access::kReadWrite, platform::Deny::kNone,
                                   platform::Disposition::kCreateTruncate);
    BufferedWriter writer(result);
    IndexWalk(program, session, search_code, criterion, writer);
    writer.Flush();
    return;
  }

  platform::SharedFile data;
  if (!records::OpenIfExists(session.DataFile(scan.data_file), platform::Access::kRead,
                             platform::Deny::kNone, &data)) {
    return;  // no data file yet: an empty result
  }
  records::BlockScan blocks(data, scan.record_length, records::ScanDirection::kBackward);
  const int32_t count = blocks.count();
  frame::BuildingProgressBox box(count, scan.progress_box);

  const bool summary = program.summary != nullptr && program.summary->applies(search_code);
  const Matcher match =
      program.make_matcher ? program.make_matcher(search_code, criterion) : Matcher();
  const bool collect = program.make_results != nullptr;

  platform::SharedFile result;
  if (!collect) {
    result =
        platform::SharedFile::Open(result_path, platform::Access::kReadWrite, platform::Deny::kNone,
                                   platform::Disposition::kCreateTruncate);
  }
  BufferedWriter writer(result);
  std::map<std::string, std::vector<uint8_t>> summaries;
  std::vector<uint8_t> collected;

  int32_t examined = 0;
  int32_t n = 0;
  while (const uint8_t* rec = blocks.Next(&n)) {
    examined = count - n + 1;
    if ((examined & 1023) == 0) box.Examined(examined);
    if (!match || !match(rec)) continue;
    if (summary) {
      auto [it, fresh] = summaries.try_emplace(program.summary->key(search_code, rec));
      if (fresh) {
        it->second.assign(rec, rec + scan.record_length);
        program.summary->start(it->second.data());
      } else {
        program.summary->add(it->second.data(), rec);
      }
    } else if (collect) {
      collected.insert(collected.end(), rec, rec + scan.record_length);
    } else {
      writer.Add(rec, scan.record_length);
    }
  }
  box.Final(examined);
  data.Close();

  if (summary) {
    for (const auto& [key, rec] : summaries) writer.Add(rec.data(), rec.size());
  }
  if (collect) {
    const std::vector<uint8_t> made = program.make_results(session, collected);
    result =
        platform::SharedFile::Open(result_path, platform::Access::kReadWrite, platform::Deny::kNone,
                                   platform::Disposition::kCreateTruncate);
    if (!made.empty()) result.WriteAt(0, made);
    return;
  }
  writer.Flush();
}

}  // namespace enquiry
