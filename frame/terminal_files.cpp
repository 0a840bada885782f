#include "frame/terminal_files.h"

#include <algorithm>

#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "records/menu_con.h"
#include "records/printer_settings.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"

namespace frame {
namespace {

constexpr char kMagic[] = "TOKATFL1";
// A record made only for the folder that holds its marker (TerminalFiles::MarkThisFolder).
constexpr char kMarkedMagic[] = "TOKATFL2";
constexpr size_t kMagicLength = 8;
// Far beyond a docket line or the set-up's few small files.
constexpr uint64_t kMaxRecordLength = 1024 * 1024;

// The files of its own directory a terminal's record may change: the set-up's files and
// a docket's work file, nothing else, whatever a record found may say.
bool MayChange(std::string_view name, std::string_view suffix) {
  for (std::string_view kept : {std::string_view(records::kMenuCon), std::string_view(records::kTerminDat),
                                std::string_view(records::kTokaBac), std::string_view(records::kPrintTer),
                                std::string_view(records::kKemo1Tmp)}) {
    if (name == kept) return true;
  }
  return name == std::string(kDocketWorkFilePrefix) + std::string(suffix);
}

void Put(std::string* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

uint64_t Get(const std::string& in, size_t* at, int bytes, bool* bad) {
  if (*at + static_cast<size_t>(bytes) > in.size()) {
    *bad = true;
    return 0;
  }
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[*at + i])) << (8 * i);
  *at += static_cast<size_t>(bytes);
  return v;
}

uint32_t Checksum(const std::string& bytes, size_t size) {
  return platform::JournalChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), size);
}

std::string RecordPath(const std::string& data_dir, std::string_view suffix) {
  return data_dir + "tfile." + std::string(suffix);
}
// The marker of the folder a marked record is for: a file of that name in it.
std::string MarkerPath(std::string_view suffix) { return "tfile." + std::string(suffix); }

struct Parsed {
  std::string name;
  uint64_t offset = 0;
  std::string bytes;
  bool ends = false;
};

// The changes a record holds; false when it is no record of this terminal's.
bool Parse(const std::string& record, std::string_view suffix, std::vector<Parsed>* out,
           bool* marked) {
  if (record.size() < kMagicLength + 2 + 4) return false;
  *marked = record.compare(0, kMagicLength, kMarkedMagic) == 0;
  if (!*marked && record.compare(0, kMagicLength, kMagic) != 0) return false;
  const size_t end = record.size() - 4;
  size_t at = end;
  bool bad = false;
  if (Get(record, &at, 4, &bad) != Checksum(record, end)) return false;
  at = kMagicLength;
  const uint64_t count = Get(record, &at, 2, &bad);
  for (uint64_t i = 0; i < count && !bad; ++i) {
    Parsed p;
    const uint64_t name_length = Get(record, &at, 1, &bad);
    if (bad || at + name_length > end) return false;
    p.name = record.substr(at, name_length);
    at += name_length;
    p.offset = Get(record, &at, 4, &bad);
    const uint64_t length = Get(record, &at, 4, &bad);
    p.ends = Get(record, &at, 1, &bad) != 0;
    if (bad || at + length > end || !MayChange(p.name, suffix)) return false;
    p.bytes = record.substr(at, length);
    at += length;
    out->push_back(std::move(p));
  }
  return !bad && at == end;
}

// Makes each change in the terminal's files, flushed, with the directory. Denying
// nothing: the terminal's own program may hold its work file open for its whole run.
void MakeChanges(const std::vector<Parsed>& changes) {
  for (const Parsed& c : changes) {
    platform::SharedFile f = platform::SharedFile::Open(
        c.name, platform::Access::kReadWrite, platform::Deny::kNone, platform::Disposition::kOpenOrCreate);
    if (!f.is_open()) continue;
    f.WriteAt(c.offset, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                 c.bytes.size()));
    if (c.ends) f.Truncate(c.offset + c.bytes.size());
    f.Sync();
  }
  platform::SyncDirectoryOf(records::kMenuCon);  // the terminal's directory: made names stay
}

void Done(const std::string& path) {
  platform::RemoveFile(path);
  platform::SyncDirectoryOf(path);
}

// Makes what the record at `path` holds for terminal `suffix`, then deletes it; takes
// away the folder's mark once no record is left for it.
void FinishRecord(const std::string& path, std::string_view suffix) {
  const std::string marker = MarkerPath(suffix);
  const auto unmark = [&] {
    if (platform::FileExists(marker)) platform::RemoveFile(marker);
  };
  std::string record;
  bool whole = true;
  {
    // Its open rolls back a save cut short, which takes a record it made away with it:
    // no file is then no error, and its save left nothing to make.
    platform::SharedFile f;
    if (!records::OpenIfExists(path, platform::Access::kRead, platform::Deny::kWrite, &f)) {
      unmark();
      return;
    }
    whole = records::ReadWholeFile(f, kMaxRecordLength, &record);
  }
  if (whole && record.empty()) {
    Done(path);  // made by a group that wrote nothing into it
    unmark();
    return;
  }
  std::vector<Parsed> changes;
  bool marked = false;
  if (!whole || !Parse(record, suffix, &changes, &marked)) {
    platform::NoteDamagedFile(path);
    platform::RaiseRunError(platform::kErrFileDamaged);
    return;
  }
  // An installation's record is for the folder it was made from, which may have shared
  // its launcher's suffix with a terminal of the company: only there is it made.
  if (marked && !platform::FileExists(marker)) return;
  MakeChanges(changes);
  Done(path);
  unmark();
}

}  // namespace

TerminalFiles::TerminalFiles(const std::string& data_dir, std::string_view suffix)
    : path_(RecordPath(data_dir, suffix)), suffix_(suffix) {}

void TerminalFiles::Change(std::string name, uint64_t offset, std::string bytes, bool ends) {
  items_.push_back(Item{std::move(name), offset, std::move(bytes), ends});
}

platform::OpenRequest TerminalFiles::Request() const {
  return platform::OpenRequest{path_, platform::Access::kReadWrite, platform::Deny::kReadWrite,
                               platform::Disposition::kOpenOrCreate};
}

records::MovementRider TerminalFiles::Rider() const {
  return {{Request()}, [this](platform::Group& group, size_t first) { Write(group, first); }};
}

void TerminalFiles::MarkThisFolder() {
  records::WriteWorkFile(MarkerPath(suffix_), "");
  platform::SyncDirectoryOf(MarkerPath(suffix_));
  marked_ = true;
}

void TerminalFiles::Write(platform::Group& group, size_t member) const {
  std::string record(marked_ ? kMarkedMagic : kMagic, kMagicLength);
  Put(&record, items_.size(), 2);
  for (const Item& i : items_) {
    record.push_back(static_cast<char>(i.name.size()));
    record += i.name;
    Put(&record, i.offset, 4);
    Put(&record, i.bytes.size(), 4);
    record.push_back(i.ends ? 1 : 0);
    record += i.bytes;
  }
  Put(&record, Checksum(record, record.size()), 4);
  records::ReplaceText(group[member], record);
}

void TerminalFiles::Finish() const { FinishRecord(path_, suffix_); }

void FinishTerminalFiles(const std::string& data_dir, std::string_view suffix) {
  const std::string path = RecordPath(data_dir, suffix);
  // A journal beside a record not there yet is of a save cut short before its first
  // change: the open in FinishRecord clears it too.
  if (!platform::FileExists(path) && !platform::FileExists(path + platform::kJournalSuffix) &&
      !platform::FileExists(MarkerPath(suffix))) {
    return;
  }
  FinishRecord(path, suffix);
}

}  // namespace frame
