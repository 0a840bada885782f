// The activity log: one file per user in the data directory ("7.log" for user 7),
// records of 58 bytes only ever appended. No program reads it back; whatever does (the
// owner's tools, the tests) reads it through LogRecordsOf.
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
//   6 50  log_text  blank-padded; longer texts are cut to 50; control bytes (below 32,
//                   and 127) are written as blanks
//  56  2  user_no
struct LogRecord {
  static constexpr size_t kLength = 58;
  static constexpr size_t kTextWidth = 50;

  int32_t log_date = 0;
  int16_t log_time = 0;
  std::string log_text;  // decoded: the 50 bytes as stored; encoded printable (below)
  int16_t user_no = 0;

  std::array<uint8_t, kLength> Encode() const;
  static LogRecord Decode(const uint8_t* bytes);  // kLength bytes

  // Whether kLength bytes hold a record as written. False only for what a power cut can
  // leave of an append that never reached the disk whole: the record's length with
  // zeros all through, or at its start or end for the sectors lost (a record lies in
  // at most two sectors). Such zeros stand where a record as written has none: a user
  // number of 0 (user 0 keeps no log), or a first byte of 0 with a date that is then no
  // day of the calendar. The text is no part of the test: a record written whole is
  // whole whatever its text holds (one written before texts were made printable may
  // hold a NUL).
  static bool IsWritten(const uint8_t* bytes);
};

// The records of a log's bytes, in the order written: every whole record, but for a
// last one that is not as written (LogRecord::IsWritten), which a power cut left of
// an append and the next append writes over. A torn tail shorter than a record is no
// record either.
std::vector<LogRecord> LogRecordsOf(std::string_view bytes);

// "<data directory><user number>.log", the number without leading blanks or zeros.
std::string LogFileName(std::string_view data_dir, int16_t user_no);

// Appends one record with the date and time of this moment, `text` cut or padded to 50
// characters and `user_no`. The log is opened for writing only, denying writes to the
// other terminals for the few operations of the append (created when missing), so the
// appends of two terminals never overlap: a terminal that finds the log held waits
// behind the "Data File Busy" retry. The record goes after the last whole record, or
// over a last record that is not as written (a torn or zeroed append a power cut left),
// so the records before it are never touched. A lone record (one that is no part of a
// save) needs no journal: it is flushed, once, before the log is let go (with the data
// directory when the append made the log), so that a later append never finds it
// unflushed; a power cut before that flush leaves it whole, or not there, or as bytes
// that LogRecordsOf and the next append pass over.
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
  void Write(platform::Group& group, std::string_view text);

 private:
  std::string path_;
  int16_t user_no_;
  size_t member_ = 0;
  bool added_ = false;
  uint64_t next_ = 0;     // where a further record of the same group goes
  bool written_ = false;
};

// The log records of a multi-stage save as a stage of their own: the records and the
// stage's mark commit in one group, so a save finished at the next start logs exactly
// once. Nothing is written when `stage` is done already; for user 0 only the mark.
void LogStage(platform::StagedSave& save, int stage, std::string_view data_dir,
              int16_t user_no, const std::vector<std::string>& texts);

// Appends one record per text to `log`, an open of the log with write access, at
// LogAppendPosition, and returns the position after them.
uint64_t AppendLogRecords(platform::SharedFile& log, int16_t user_no,
                          const std::vector<std::string>& texts);

// Where the next record of `log` (open with write access) goes: after the last whole
// record, or at it when it is not as written (LogRecord::IsWritten) as it lies on disk.
// A last record still held back by this terminal's own group is its own, and kept.
uint64_t LogAppendPosition(platform::SharedFile& log);

}  // namespace frame
