#include "frame/activity_log.h"

#include <algorithm>
#include <memory>

#include "frame/pictures.h"
#include "frame/session.h"
#include "platform/env.h"
#include "platform/shared_file.h"
#include "records/coding.h"

namespace frame {

std::array<uint8_t, LogRecord::kLength> LogRecord::Encode() const {
  std::array<uint8_t, kLength> bytes{};
  records::PutInt32(&bytes[0], log_date);
  records::PutInt16(&bytes[4], log_time);
  // Control bytes (a NUL from a damaged field among them) go in as blanks, as on a
  // report: the text of a record is printable.
  records::PutText(&bytes[6], kTextWidth, PrintableText(log_text));
  records::PutInt16(&bytes[56], user_no);
  return bytes;
}

LogRecord LogRecord::Decode(const uint8_t* bytes) {
  LogRecord record;
  record.log_date = records::GetInt32(&bytes[0]);
  record.log_time = records::GetInt16(&bytes[4]);
  record.log_text = records::GetText(&bytes[6], kTextWidth);
  record.user_no = records::GetInt16(&bytes[56]);
  return record;
}

bool LogRecord::IsWritten(const uint8_t* bytes) {
  const LogRecord r = Decode(bytes);
  if (r.user_no == 0) return false;
  if (bytes[0] != 0) return true;
  const int32_t month = r.log_date / 100 % 100, day = r.log_date % 100;
  return r.log_date >= 10000 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::vector<LogRecord> LogRecordsOf(std::string_view bytes) {
  std::vector<LogRecord> records;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t whole = bytes.size() / LogRecord::kLength;
  for (size_t n = 0; n < whole; ++n) {
    const uint8_t* at = data + n * LogRecord::kLength;
    if (n + 1 == whole && !LogRecord::IsWritten(at)) break;
    records.push_back(LogRecord::Decode(at));
  }
  return records;
}

std::string LogFileName(std::string_view data_dir, int16_t user_no) {
  return PathIn(data_dir, NumberDigits(user_no) + ".log");
}

namespace {

platform::OpenRequest LogRequest(const std::string& path) {
  return {path, platform::Access::kWrite, platform::Deny::kWrite,
          platform::Disposition::kOpenOrCreate};
}

// Reads `buf` at `offset` of `path`, and the file's length, as they lie in the file now:
// through an open of their own (the log is open for writing only), without making the
// writes a group of this terminal holds back. False when they cannot all be read.
bool ReadAsOnDisk(const std::string& path, uint64_t offset, uint64_t* on_disk_size,
                  std::span<uint8_t> buf) {
  std::unique_ptr<platform::File> file;
  if (platform::TheEnv().files->Open(path, platform::Access::kRead, platform::Deny::kNone,
                                     platform::Disposition::kOpenExisting, &file) != 0) {
    return false;
  }
  size_t n = 0;
  return file->Size(on_disk_size) == 0 && file->ReadAt(offset, buf, &n) == 0 && n == buf.size();
}

// The records of `texts`, one after another, dated this moment.
std::vector<uint8_t> RecordsOf(int16_t user_no, const std::vector<std::string>& texts) {
  const platform::DateTime now = platform::TheEnv().clock->Now();
  std::vector<uint8_t> bytes;
  for (const std::string& text : texts) {
    LogRecord record;
    record.log_date = DateNumber(now);
    record.log_time = TimeNumber(now);
    record.log_text = text;
    record.user_no = user_no;
    const auto encoded = record.Encode();
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  return bytes;
}

}  // namespace

uint64_t LogAppendPosition(platform::SharedFile& log) {
  const uint64_t size = log.Size();
  const uint64_t whole = size / LogRecord::kLength;
  if (whole == 0) return 0;
  const uint64_t last = (whole - 1) * LogRecord::kLength;
  std::array<uint8_t, LogRecord::kLength> bytes{};
  uint64_t on_disk = 0;
  // Not readable, or longer with writes held back (this group's own record): kept.
  if (!ReadAsOnDisk(log.path(), last, &on_disk, bytes) || on_disk != size) {
    return whole * LogRecord::kLength;
  }
  return LogRecord::IsWritten(bytes.data()) ? whole * LogRecord::kLength : last;
}

uint64_t AppendLogRecords(platform::SharedFile& log, int16_t user_no,
                          const std::vector<std::string>& texts) {
  if (!log.is_open()) return 0;  // the handler let the program go on without its log
  const uint64_t at = LogAppendPosition(log);
  const std::vector<uint8_t> bytes = RecordsOf(user_no, texts);
  if (!bytes.empty()) log.WriteAt(at, bytes);
  return at + bytes.size();
}

void WriteLogRecord(std::string_view data_dir, int16_t user_no, std::string_view text) {
  if (user_no == 0) return;
  const std::string path = LogFileName(data_dir, user_no);
  // A record of its own, in no save's group: no journal, one flush. Opened as an
  // existing log first, so that an append that makes the log knows it must make its
  // name durable as well (a rollback of a dead group's log, done by the open, comes
  // first either way).
  platform::SharedFile log;
  bool made = false;
  if (platform::SharedFile::TryOpen(path, platform::Access::kWrite, platform::Deny::kWrite,
                                    platform::Disposition::kOpenExisting, &log) != 0) {
    made = !platform::FileExists(path);
    log = platform::SharedFile::Open(path, platform::Access::kWrite, platform::Deny::kWrite,
                                     platform::Disposition::kOpenOrCreate);
  }
  if (!log.is_open()) return;
  AppendLogRecords(log, user_no, {std::string(text)});
  log.Sync();
  if (made) platform::SyncDirectoryOf(path);
}

void LogStage(platform::StagedSave& save, int stage, std::string_view data_dir,
              int16_t user_no, const std::vector<std::string>& texts) {
  if (save.Done(stage)) return;
  if (user_no == 0 || texts.empty()) {
    save.MarkDone(stage);
    return;
  }
  platform::Group group = platform::OpenStage(save, {LogRequest(LogFileName(data_dir, user_no))});
  AppendLogRecords(group[0], user_no, texts);
  save.MarkDone(group, stage);
  group.Release();
}

void SaveLog::AddTo(std::vector<platform::OpenRequest>* requests) {
  if (user_no_ == 0) return;
  member_ = requests->size();
  added_ = true;
  written_ = false;
  requests->push_back(LogRequest(path_));
}

void SaveLog::Write(platform::Group& group, std::string_view text) {
  if (!added_ || member_ >= group.size() || !group[member_].is_open()) return;
  platform::SharedFile& log = group[member_];
  // A further record of the same group goes after the first, which may still be held
  // back (not yet on disk to be looked at).
  const uint64_t at = written_ ? next_ : LogAppendPosition(log);
  const std::vector<uint8_t> bytes = RecordsOf(user_no_, {std::string(text)});
  log.WriteAt(at, bytes);
  next_ = at + bytes.size();
  written_ = true;
}

}  // namespace frame
