// The search: the data file scanned from its last record to its first in large blocks,
// each record tested on its stored bytes, the matches written to the terminal's result
// file in large writes (or folded into summaries, or handed to the program to make its
// result records once the data file is closed).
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
#include "records/record_file.h"

namespace enquiry {

void RecordSearch(const EnquiryProgram& program, const frame::Session& session, int search_code,
                  std::string_view criterion) {
  const ScanDef& scan = program.scan;
  const std::string result_path = session.WorkFile(scan.result_prefix);
  platform::RemoveFile(result_path);
  if (!scan.stack_prefix.empty()) platform::RemoveFile(session.WorkFile(scan.stack_prefix));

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
