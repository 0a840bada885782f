#include "frame/activity_log.h"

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
  records::PutText(&bytes[6], kTextWidth, log_text);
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

std::string LogFileName(std::string_view data_dir, int16_t user_no) {
  return PathIn(data_dir, NumberDigits(user_no) + ".log");
}

namespace {

platform::OpenRequest LogRequest(const std::string& path) {
  return {path, platform::Access::kWrite, platform::Deny::kWrite,
          platform::Disposition::kOpenOrCreate};
}

}  // namespace

void AppendLogRecord(platform::SharedFile& log, int16_t user_no, std::string_view text) {
  if (!log.is_open()) return;  // the handler let the program go on without its log
  const uint64_t whole_records = log.Size() / LogRecord::kLength;

  const platform::DateTime now = platform::TheEnv().clock->Now();
  LogRecord record;
  record.log_date = DateNumber(now);
  record.log_time = TimeNumber(now);
  record.log_text = std::string(text);
  record.user_no = user_no;
  log.WriteAt(whole_records * LogRecord::kLength, record.Encode());
}

void WriteLogRecord(std::string_view data_dir, int16_t user_no, std::string_view text) {
  if (user_no == 0) return;
  platform::Group group = platform::OpenGroup({LogRequest(LogFileName(data_dir, user_no))});
  AppendLogRecord(group[0], user_no, text);
  group.Release();
}

void LogStage(platform::StagedSave& save, int stage, std::string_view data_dir,
              int16_t user_no, const std::vector<std::string>& texts) {
  if (save.Done(stage)) return;
  if (user_no == 0 || texts.empty()) {
    save.MarkDone(stage);
    return;
  }
  platform::Group group = platform::OpenStage(save, {LogRequest(LogFileName(data_dir, user_no))});
  for (const std::string& text : texts) AppendLogRecord(group[0], user_no, text);
  save.MarkDone(group, stage);
  group.Release();
}

void SaveLog::AddTo(std::vector<platform::OpenRequest>* requests) {
  if (user_no_ == 0) return;
  member_ = requests->size();
  added_ = true;
  requests->push_back(LogRequest(path_));
}

void SaveLog::Write(platform::Group& group, std::string_view text) const {
  if (!added_ || member_ >= group.size()) return;
  AppendLogRecord(group[member_], user_no_, text);
}

}  // namespace frame
