#include "frame/terminal_files.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/env.h"
#include "platform/group_journal.h"
#include "platform/run_error.h"
#include "records/menu_con.h"
#include "records/printer_settings.h"
#include "records/product.h"
#include "records/record_file.h"
#include "records/setup_files.h"
#include "records/text_file.h"

namespace frame {
namespace {

constexpr size_t kMagicLength = 8;
constexpr char kRecordMagic[] = "TOKATFL3";
constexpr char kPendingMagic[] = "TOKATFP1";
constexpr size_t kIdLength = 16;
constexpr size_t kRecordLength = kMagicLength + kIdLength + 4;
// A record read as it stood before a save, kept with the pending changes: longer than
// any record, so that one of another kind found there is kept whole to compare.
constexpr uint64_t kMaxRecordBefore = 4096;
constexpr uint64_t kNoRecord = 0xFFFF;
// Records of earlier builds, which held the changes themselves: a save's, and an
// installation's (made only in the folder holding its marker, "tfile." + suffix, empty).
// Only the build that wrote one makes its changes.
constexpr char kEarlierRecordMagic[] = "TOKATFL1";
constexpr char kEarlierInstallationMagic[] = "TOKATFL2";
// The bound those builds read their records within.
constexpr uint64_t kMaxEarlierRecord = 1024 * 1024;
// Far beyond a docket line or the set-up's few small files.
constexpr uint64_t kMaxPendingLength = 1024 * 1024;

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

std::string Text(const std::string& in, size_t* at, uint64_t length, bool* bad) {
  if (*bad || *at + length > in.size()) {
    *bad = true;
    return {};
  }
  std::string s = in.substr(*at, static_cast<size_t>(length));
  *at += static_cast<size_t>(length);
  return s;
}

uint32_t Checksum(const std::string& bytes, size_t size) {
  return platform::JournalChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), size);
}

void PutChecksum(std::string* bytes) { Put(bytes, Checksum(*bytes, bytes->size()), 4); }

// Whether `bytes` is `magic`, then what its checksum covers; *end is where that ends.
bool Sealed(const std::string& bytes, const char* magic, size_t* end) {
  if (bytes.size() < kMagicLength + 4 || bytes.compare(0, kMagicLength, magic) != 0) return false;
  *end = bytes.size() - 4;
  size_t at = *end;
  bool bad = false;
  return Get(bytes, &at, 4, &bad) == Checksum(bytes, *end);
}

std::string RecordPath(const std::string& data_dir, std::string_view suffix) {
  return data_dir + "tfile." + std::string(suffix);
}
std::string PendingPath(std::string_view suffix) { return "tfile." + std::string(suffix); }

// How pending changes tell the company of their save: its data directory's DOS path on
// the drive, which every machine reaching the drive finds alike.
std::string CompanyOf(const std::string& data_dir) {
  const std::string dos = platform::DosDirectoryOf(data_dir.empty() ? "." : data_dir);
  return dos.empty() ? data_dir : dos;
}

// The id a record holds; false when it is no record.
bool RecordId(const std::string& record, std::string* id) {
  size_t end = 0;
  if (record.size() != kRecordLength || !Sealed(record, kRecordMagic, &end)) return false;
  *id = record.substr(kMagicLength, kIdLength);
  return true;
}

struct Made {
  std::string name;
  uint64_t offset = 0;
  std::string bytes;
  bool ends = false;
};

struct Pending {
  std::string id;
  std::string company;  // CompanyOf the data directory of the save
  bool had_record = false;
  std::string record_before;
  std::vector<Made> changes;
};

std::string EncodePending(const Pending& p) {
  std::string out(kPendingMagic, kMagicLength);
  out += p.id;
  Put(&out, p.company.size(), 2);
  out += p.company;
  Put(&out, p.had_record ? p.record_before.size() : kNoRecord, 2);
  if (p.had_record) out += p.record_before;
  Put(&out, p.changes.size(), 2);
  for (const Made& c : p.changes) {
    Put(&out, c.name.size(), 1);
    out += c.name;
    Put(&out, c.offset, 4);
    Put(&out, c.bytes.size(), 4);
    out.push_back(c.ends ? 1 : 0);
    out += c.bytes;
  }
  PutChecksum(&out);
  return out;
}

// The change count (2), then per change the file's name (a length byte, then the name),
// the offset (4), the length (4), a byte saying whether the file ends after the bytes
// (1), the bytes: as pending changes and an earlier build's record hold them. Every
// field within `body`; *bad once one is not.
std::vector<Made> DecodeChanges(const std::string& body, size_t* at, bool* bad) {
  std::vector<Made> changes;
  const uint64_t count = Get(body, at, 2, bad);
  for (uint64_t i = 0; i < count && !*bad; ++i) {
    Made c;
    c.name = Text(body, at, Get(body, at, 1, bad), bad);
    c.offset = Get(body, at, 4, bad);
    const uint64_t length = Get(body, at, 4, bad);
    c.ends = Get(body, at, 1, bad) != 0;
    c.bytes = Text(body, at, length, bad);
    changes.push_back(std::move(c));
  }
  return changes;
}

// Every field within the bytes; false when they are no whole pending changes.
bool DecodePending(const std::string& bytes, Pending* p) {
  size_t end = 0;
  if (!Sealed(bytes, kPendingMagic, &end)) return false;
  const std::string body = bytes.substr(0, end);
  size_t at = kMagicLength;
  bool bad = false;
  p->id = Text(body, &at, kIdLength, &bad);
  p->company = Text(body, &at, Get(body, &at, 2, &bad), &bad);
  const uint64_t before = Get(body, &at, 2, &bad);
  p->had_record = before != kNoRecord;
  if (p->had_record) p->record_before = Text(body, &at, before, &bad);
  p->changes = DecodeChanges(body, &at, &bad);
  return !bad && at == end;
}

// What the terminal's file `name` holds now (empty when it is not there), read whole
// within `bound`; false when it is longer.
bool ReadNow(const std::string& name, uint64_t bound, std::string* bytes) {
  bytes->clear();
  platform::SharedFile f;
  if (!records::OpenIfExists(name, platform::Access::kRead, platform::Deny::kNone, &f)) return true;
  return records::ReadWholeFile(f, bound, bytes);
}

uint64_t SizeNow(const std::string& name) {
  platform::SharedFile f;
  if (!records::OpenIfExists(name, platform::Access::kRead, platform::Deny::kNone, &f)) return 0;
  return f.Size();
}

// Whether a change stays within what the terminal's saves write: a set-up file whole
// and within its bound; the business names of the companies "menu.con" holds, nothing
// else of it; whole lines of the docket work file, none beyond the line after its end.
bool WithinTheTerminalsSaves(const Made& c, std::string_view suffix) {
  for (std::string_view whole : {std::string_view(records::kTerminDat), std::string_view(records::kTokaBac),
                                 std::string_view(records::kPrintTer), std::string_view(records::kKemo1Tmp)}) {
    if (c.name == whole) return c.offset == 0 && c.ends && c.bytes.size() <= records::kSettingsFileLimit;
  }
  if (c.name == records::kMenuCon) {
    std::string now;
    if (c.offset != 0 || !c.ends || !ReadNow(c.name, records::kSettingsFileLimit, &now) ||
        now.empty() || now.size() != c.bytes.size()) {
      return false;
    }
    constexpr size_t kLength = records::MenuConRecord::kLength;
    constexpr size_t kNameWidth = 30;  // the business name leads each record
    const size_t whole_records = now.size() / kLength * kLength;
    for (size_t i = 0; i < now.size(); ++i) {
      if (now[i] != c.bytes[i] && (i >= whole_records || i % kLength >= kNameWidth)) return false;
    }
    return true;
  }
  if (c.name == std::string(kDocketWorkFilePrefix) + std::string(suffix)) {
    constexpr size_t kLine = records::DocketWorkLine::kLength;
    const bool whole = c.bytes.size() == kLine || (c.bytes.empty() && c.ends);
    return whole && c.offset % kLine == 0 && c.offset <= SizeNow(c.name);
  }
  return false;
}

// Makes each change in the terminal's files; then all of them, and the directory where
// a file was made, are flushed at once. Denying nothing: the terminal's own program may
// hold its work file open for its whole run.
void MakeChanges(const std::vector<Made>& changes) {
  std::vector<platform::SharedFile> files;
  bool made = false;
  for (const Made& c : changes) {
    made = made || !platform::FileExists(c.name);
    platform::SharedFile f = platform::SharedFile::Open(
        c.name, platform::Access::kReadWrite, platform::Deny::kNone, platform::Disposition::kOpenOrCreate);
    if (!f.is_open()) continue;
    f.WriteAt(c.offset, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                                 c.bytes.size()));
    if (c.ends) f.Truncate(c.offset + c.bytes.size());
    files.push_back(std::move(f));
  }
  std::vector<platform::SharedFile*> flushed;
  for (platform::SharedFile& f : files) flushed.push_back(&f);
  std::vector<std::string> directories;
  if (made) directories.push_back(platform::DirectoryOf(records::kMenuCon));
  platform::SyncTogether(flushed, directories);
}

// Whether anything stands at `path`, a link or a folder too: the open that follows
// names what is no plain file in the box.
bool SomethingAt(const std::string& path) {
  platform::Entry e;
  return platform::TheEnv().files->Look(path, &e) != 0 || e.kind != platform::EntryKind::kAbsent;
}

void Damaged(const std::string& path, platform::Damage damage = platform::Damage::kDamaged) {
  platform::NoteDamagedFile(path, damage);
  platform::RaiseRunError(platform::kErrFileDamaged);
}

// Whether `record` is one an earlier build left for terminal `suffix` with a save cut
// short after its commit, whole as that build wrote it: magic "TOKATFL1" or "TOKATFL2",
// the change count (2); per change the file's name (a length byte, then the name), the
// offset (4), the length (4), a byte saying whether the file ends after the bytes (1),
// the bytes; then the checksum of all before it (4); every change within what the
// terminal's saves write. That build makes its changes at its next start on the
// terminal; this one makes none of them.
bool OfAnEarlierBuild(const std::string& record, std::string_view suffix) {
  size_t end = 0;
  if (!Sealed(record, kEarlierRecordMagic, &end) && !Sealed(record, kEarlierInstallationMagic, &end)) {
    return false;
  }
  const std::string body = record.substr(0, end);
  size_t at = kMagicLength;
  bool bad = false;
  const std::vector<Made> changes = DecodeChanges(body, &at, &bad);
  if (bad || at != end) return false;
  return std::all_of(changes.begin(), changes.end(),
                     [suffix](const Made& c) { return WithinTheTerminalsSaves(c, suffix); });
}

enum class Found { kNone, kRead, kDamaged };

// The record of terminal `suffix` as it stands (opened denying writes, a save of it cut
// short rolled back first). An empty file is none: a group made it and was cut short
// before its first change. An earlier build's record is named in the box as that
// build's, and left with whatever its folder holds for it; anything else but a plain
// file within its bound there is named in the box as damaged.
Found ReadRecord(const std::string& path, std::string_view suffix, std::string* record) {
  record->clear();
  platform::SharedFile f;
  if (!records::OpenIfExists(path, platform::Access::kRead, platform::Deny::kWrite, &f)) {
    return Found::kNone;
  }
  const bool whole = records::ReadWholeFile(f, kMaxEarlierRecord, record);
  if (whole && OfAnEarlierBuild(*record, suffix)) {
    Damaged(path, platform::Damage::kEarlierBuild);
    return Found::kDamaged;
  }
  if (whole && record->size() <= kMaxRecordBefore) return record->empty() ? Found::kNone : Found::kRead;
  Damaged(path);
  return Found::kDamaged;
}

void Drop(const std::string& pending) {
  platform::RemoveFile(pending);
  platform::SyncDirectoryOf(pending);
}

// Makes or drops the terminal's pending changes against the record of `data_dir`.
// Changes of a save on another company (an installation cut short, the folder's next
// start working on the company it had) are left for a start on theirs.
void FinishPending(const std::string& data_dir, std::string_view suffix) {
  const std::string path = RecordPath(data_dir, suffix);
  const std::string pending_path = PendingPath(suffix);
  std::string bytes;
  {
    platform::SharedFile f;
    if (!records::OpenIfExists(pending_path, platform::Access::kRead, platform::Deny::kWrite, &f)) return;
    if (!records::ReadWholeFile(f, kMaxPendingLength, &bytes)) bytes.clear();
  }
  Pending p;
  std::string record;
  const Found found = ReadRecord(path, suffix, &record);
  if (found == Found::kDamaged) return;
  const bool has_record = found == Found::kRead;
  // Cut short while it was written: it was flushed before any save could commit, so
  // its save never did.
  if (!DecodePending(bytes, &p)) return Drop(pending_path);
  if (p.company != CompanyOf(data_dir)) return;
  std::string id;
  if (has_record && RecordId(record, &id) && id == p.id) {
    for (const Made& c : p.changes) {
      if (!WithinTheTerminalsSaves(c, suffix)) return Damaged(pending_path);
    }
    MakeChanges(p.changes);
    return Drop(pending_path);
  }
  // The record as it was before the save: the save was undone, or never reached it.
  if (has_record == p.had_record && (!has_record || record == p.record_before)) {
    return Drop(pending_path);
  }
  Damaged(path);
}

}  // namespace

TerminalFiles::TerminalFiles(const std::string& data_dir, std::string_view suffix)
    : data_dir_(data_dir), path_(RecordPath(data_dir, suffix)), suffix_(suffix) {}

void TerminalFiles::Change(std::string name, uint64_t offset, std::string bytes, bool ends) {
  items_.push_back(Item{std::move(name), offset, std::move(bytes), ends});
}

platform::OpenRequest TerminalFiles::Request() {
  had_record_ = ReadRecord(path_, suffix_, &record_before_) != Found::kNone;
  return platform::OpenRequest{path_, platform::Access::kReadWrite, platform::Deny::kReadWrite,
                               platform::Disposition::kOpenOrCreate};
}

records::MovementRider TerminalFiles::Rider() {
  return {{Request()}, [this](platform::Group& group, size_t first) { Write(group, first); }};
}

void TerminalFiles::Write(platform::Group& group, size_t member) {
  Pending p;
  p.id = platform::NewSecret();
  p.company = CompanyOf(data_dir_);
  p.had_record = had_record_;
  p.record_before = record_before_;
  for (const Item& i : items_) p.changes.push_back(Made{i.name, i.offset, i.bytes, i.ends});
  const std::string bytes = EncodePending(p);
  const std::string pending_path = PendingPath(suffix_);
  const bool new_name = !platform::FileExists(pending_path);
  pending_ = platform::SharedFile::Open(pending_path, platform::Access::kReadWrite, platform::Deny::kWrite,
                                        platform::Disposition::kCreateTruncate);
  if (!pending_.is_open()) return;
  pending_.WriteAt(0, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  group.FlushBeforeCommit(&pending_, new_name ? platform::DirectoryOf(pending_path) : std::string());

  std::string record(kRecordMagic, kMagicLength);
  record += p.id;
  PutChecksum(&record);
  records::ReplaceText(group[member], record);
  written_ = true;
}

void TerminalFiles::Finish() {
  pending_.Close();
  if (written_) FinishPending(data_dir_, suffix_);
  written_ = false;
}

void FinishTerminalFiles(const std::string& data_dir, std::string_view suffix) {
  const std::string path = RecordPath(data_dir, suffix);
  if (SomethingAt(PendingPath(suffix))) return FinishPending(data_dir, suffix);
  // A journal beside a record not there yet is of a save cut short before its first
  // change: the open clears it too.
  if (!SomethingAt(path) && !SomethingAt(path + platform::kJournalSuffix)) return;
  std::string record, id;
  if (ReadRecord(path, suffix, &record) == Found::kRead && !RecordId(record, &id)) Damaged(path);
}

std::vector<std::string> PendingChangeNames(std::string_view suffix) {
  platform::SharedFile f;
  if (platform::SharedFile::TryOpen(PendingPath(suffix), platform::Access::kRead,
                                    platform::Deny::kNone, platform::Disposition::kOpenExisting,
                                    &f) != 0) {
    return {};
  }
  std::string bytes;
  Pending p;
  if (!records::ReadWholeFile(f, kMaxPendingLength, &bytes) || !DecodePending(bytes, &p)) return {};
  std::vector<std::string> names;
  for (const Made& c : p.changes) names.push_back(c.name);
  return names;
}

}  // namespace frame
