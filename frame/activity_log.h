// The activity log: one file per user in the data directory ("7.log" for user 7),
// records of 58 bytes only ever appended. No program reads it back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_file.h"
#include "platform/staged_save.h"

namespace frame {

// 58 bytes, little-endian, no header:
//   0  4  log_date  yyyymmdd
//   4  2  log_time  hhmm
//   6 50  log_text  blank-padded; longer texts are cut to 50
//  56  2  user_no
struct LogRecord {
  static constexpr size_t kLength = 58;
  static constexpr size_t kTextWidth = 50;

  int32_t log_date = 0;
  int16_t log_time = 0;
  std::string log_text;  // decoded: the 50 bytes as stored
  int16_t user_no = 0;

  std::array<uint8_t, kLength> Encode() const;
  static LogRecord Decode(const uint8_t* bytes);  // kLength bytes
};

// "<data directory><user number>.log", the number without leading blanks or zeros.
std::string LogFileName(std::string_view data_dir, int16_t user_no);

// Appends one record with the date and time of this moment, `text` cut or padded to 50
// characters and `user_no`. The log is opened for writing only, denying writes to the
// other terminals for the few operations of the append (created when missing), so the
// appends of two terminals never overlap: a terminal that finds the log held waits
// behind the "Data File Busy" retry. The record goes after the last whole record, so a
// torn record left at the end of a damaged log is written over. The append is a group
// of its own: flushed before this returns, and after a kill or a power cut either whole
// or not there.
// A user number of 0 means "no log": nothing is opened or written.
void WriteLogRecord(std::string_view data_dir, int16_t user_no, std::string_view text);

// The log record of a save, written as part of the save's group so that it commits with
// the save's files or is rolled back with them: exactly once, whatever moment a kill or
// a power cut falls at.
//   frame::SaveLog log(data_dir, user_no);
//   std::vector<platform::OpenRequest> requests = {...the save's files...};
//   log.AddTo(&requests);                   // the log last: no group takes a file after it
//   platform::Group g = platform::OpenGroup(requests);
//   ... write the save ...
//   log.Write(g, "Changed Owners Details");
// For user 0 nothing is added or written.
class SaveLog {
 public:
  SaveLog(std::string_view data_dir, int16_t user_no)
      : path_(LogFileName(data_dir, user_no)), user_no_(user_no) {}

  void AddTo(std::vector<platform::OpenRequest>* requests);
  void Write(platform::Group& group, std::string_view text) const;

 private:
  std::string path_;
  int16_t user_no_;
  size_t member_ = 0;
  bool added_ = false;
};

// The log records of a multi-stage save as a stage of their own: the records and the
// stage's mark commit in one group, so a save finished at the next start logs exactly
// once. Nothing is written when `stage` is done already; for user 0 only the mark.
void LogStage(platform::StagedSave& save, int stage, std::string_view data_dir,
              int16_t user_no, const std::vector<std::string>& texts);

// Appends the record to `log`, an open of the log with write access.
void AppendLogRecord(platform::SharedFile& log, int16_t user_no, std::string_view text);

}  // namespace frame
