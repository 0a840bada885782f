/*
 * Codes the two index record layouts and derives letter start records from a list of index keys in
 * one pass.
 */
#include "records/code_index.h"

#include <algorithm>

#include "records/coding.h"

namespace records {

void CodeIndexRecord::EncodeTo(uint8_t* dst) const {
  // Byte 14 has no field, so this copy alone carries it from a decoded record to the rewritten
  // one.
  std::copy(raw.begin(), raw.end(), dst);
  PutText(dst + 0, 10, code);
  PutInt32(dst + 10, record_no);
}

CodeIndexRecord CodeIndexRecord::Decode(const uint8_t* src) {
  CodeIndexRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.code = GetText(src + 0, 10);
  r.record_no = GetInt32(src + 10);
  return r;
}

void LetterStartRecord::EncodeTo(uint8_t* dst) const {
  std::copy(raw.begin(), raw.end(), dst);
  PutChar(dst + 0, letter);
  PutInt32(dst + 1, first_entry);
}

LetterStartRecord LetterStartRecord::Decode(const uint8_t* src) {
  LetterStartRecord r;
  std::copy(src, src + kLength, r.raw.begin());
  r.letter = GetChar(src + 0);
  r.first_entry = GetInt32(src + 1);
  return r;
}

std::vector<LetterStartRecord> LetterStartsFor(const std::vector<std::string>& keys,
                                               size_t free_slots) {
  std::vector<LetterStartRecord> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Padding lets a deleted key passed without its blanks still match, and makes key[0] a blank
    // for an empty key.
    const std::string key = PadTo(keys[i], kCodeWidth);
    if (key == kDeletedKey) continue;
    // Looks back one letter only, so keys must arrive grouped by first character or a letter would
    // get two records.
    if (!out.empty() && out.back().letter == key[0]) continue;
    LetterStartRecord l;
    l.letter = key[0];
    // Entries count from 1, deleted ones included: A1, A2, B1 give A at 1 and B at 3.
    l.first_entry = static_cast<int32_t>(i + 1);
    out.push_back(l);
  }
  out.resize(out.size() + free_slots);  // default records are free slots
  return out;
}

}  // namespace records
