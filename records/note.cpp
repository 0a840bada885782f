/*
 * Encodes the 73-byte note records, reads one customer's notes and appends new ones. The append by
 * directory opens a group of one from NotesAppendRequest and passes its file to the other
 * overload, which a larger save can call with a member of its own group.
 */
#include "records/note.h"

#include <algorithm>

#include "records/coding.h"
#include "records/record_file.h"

namespace records {

void NoteRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 10, customer_code);
  PutInt32(dst + 10, note_date);
  PutInt16(dst + 14, note_time);
  PutText(dst + 16, kTextWidth, note_text);
}

NoteRecord NoteRecord::Decode(const uint8_t* src) {
  NoteRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.customer_code = GetText(src + 0, 10);
  r.note_date = GetInt32(src + 10);
  r.note_time = GetInt16(src + 14);
  r.note_text = GetText(src + 16, kTextWidth);
  return r;
}

std::vector<NoteRecord> ReadCustomerNotes(const std::string& data_dir,
                                          const std::string& customer_code) {
  std::vector<NoteRecord> out;
  platform::SharedFile file;
  if (!OpenIfExists(data_dir + kNotesDat, platform::Access::kRead, platform::Deny::kNone, &file)) {
    return out;
  }
  RecordScan<NoteRecord> scan(file, ScanDirection::kForward);
  // Compares the ten bytes at offset 0, the customer code, so the code must come padded with
  // blanks.
  scan.WhereText(0, 10, customer_code);
  NoteRecord note;
  while (scan.Next(&note)) out.push_back(note);
  return out;
}

platform::OpenRequest NotesAppendRequest(const std::string& data_dir) {
  return {data_dir + kNotesDat, platform::Access::kWrite, platform::Deny::kWrite,
          platform::Disposition::kOpenOrCreate};
}

void AppendNotes(platform::SharedFile& file, const std::vector<NoteRecord>& notes) {
  // A group member that did not open is passed over, and its notes are not written.
  if (file.is_open()) AppendRecords(file, notes);
}

void AppendNotes(const std::string& data_dir, const std::vector<NoteRecord>& notes) {
  if (notes.empty()) return;
  platform::Group group = platform::OpenGroup({NotesAppendRequest(data_dir)});
  AppendNotes(group[0], notes);
  group.Release();
}

}  // namespace records
