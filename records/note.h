// "notes.dat" (data directory): the account notes, one NoteRecord per line typed about a
// customer, in the order the lines were added. Records are only ever appended.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace records {

inline constexpr char kNotesDat[] = "notes.dat";

struct NoteRecord {
  static constexpr size_t kLength = 73;
  static constexpr size_t kTextWidth = 57;

  std::string customer_code;  // 0, 10
  int32_t note_date = 0;      // 10: yyyymmdd, the day the line was typed
  int16_t note_time = 0;      // 14: hours x 100 + minutes
  std::string note_text;      // 16, 57: upper case

  std::array<uint8_t, kLength> raw{};  // as last read; see MenuConRecord
  void EncodeTo(uint8_t* dst) const;
  static NoteRecord Decode(const uint8_t* src);
};

// The notes of `customer_code` (10 characters) in file order, read in blocks from
// data_dir + "notes.dat" (read, denying nothing). A missing file is no notes and is
// not created.
std::vector<NoteRecord> ReadCustomerNotes(const std::string& data_dir,
                                          const std::string& customer_code);

// Appends `notes` to data_dir + "notes.dat" in one write after its last whole record
// (over a torn last record), with the file opened for writing and denying writes to
// the other terminals (created when missing), and flushed before it is released. Two
// terminals saving at once each keep their whole group, in its order. Nothing is
// opened for no notes. The append is a group of its own: after a kill or a power cut
// the notes are all there or none, never a record of zeros.
void AppendNotes(const std::string& data_dir, const std::vector<NoteRecord>& notes);

// The same append as part of a save's group (with its log record): the open of
// "notes.dat", then the append through that member.
platform::OpenRequest NotesAppendRequest(const std::string& data_dir);
void AppendNotes(platform::SharedFile& file, const std::vector<NoteRecord>& notes);

}  // namespace records
