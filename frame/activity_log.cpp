#include "frame/activity_log.h"

#include "frame/pictures.h"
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
  return std::string(data_dir) + NumberDigits(user_no) + ".log";
}

void WriteLogRecord(std::string_view data_dir, int16_t user_no, std::string_view text) {
  if (user_no == 0) return;
  platform::SharedFile log =
      platform::SharedFile::Open(LogFileName(data_dir, user_no), platform::Access::kWrite,
                                 platform::Deny::kWrite, platform::Disposition::kOpenOrCreate);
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

}  // namespace frame
