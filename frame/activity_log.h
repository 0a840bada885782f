// The activity log: one file per user in the data directory ("7.log" for user 7),
// records of 58 bytes only ever appended. No program reads it back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// characters and `user_no`. The file is opened for writing only, denying writes to the
// other terminals for the few operations of the append (created when missing), so the
// appends of two terminals never overlap: a terminal that finds the log held waits
// behind the "Data File Busy" retry. The record goes after the last whole record, so a
// torn record left at the end of a damaged log is written over.
// A user number of 0 means "no log": nothing is opened or written.
void WriteLogRecord(std::string_view data_dir, int16_t user_no, std::string_view text);

}  // namespace frame
