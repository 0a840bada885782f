/*
 * Reads text files whole or line by line and writes them back, all through platform::SharedFile.
 * LineReader serves lines out of one block: Next calls Fill only when that block is used up, and
 * carry_ joins a line that spans blocks. ReplaceText works on a file its caller opened, which
 * WriteTextFile does in a group of one; WriteWorkFile opens and writes directly.
 */
#include "records/text_file.h"

#include <algorithm>
#include <cstring>

namespace records {

bool ReadWholeFile(platform::SharedFile& file, uint64_t max_bytes, std::string* text) {
  text->clear();
  if (!file.is_open()) return true;
  const uint64_t size = file.Size();
  if (size > max_bytes) return false;
  text->resize(static_cast<size_t>(size));
  file.ReadAt(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(text->data()), text->size()));
  return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.emplace_back(text.substr(i, end - i));
    // CR is tested before LF so that CR LF counts as one ending; LF CR counts as two and gives an
    // empty line between.
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    i = end;
  }
  return lines;
}

// A block of 0 is raised to 1: with 0, Fill would report success without advancing and Next would
// loop forever.
LineReader::LineReader(platform::SharedFile& file, size_t block_bytes)
    : file_(file), block_bytes_(std::max<size_t>(block_bytes, 1)) {
  if (file_.is_open()) size_ = file_.Size();
}

bool LineReader::Fill() {
  if (offset_ >= size_) return false;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(block_bytes_, size_ - offset_));
  buf_.resize(n);
  file_.ReadAt(offset_, std::span<uint8_t>(reinterpret_cast<uint8_t*>(buf_.data()), n));
  offset_ += n;
  pos_ = 0;
  end_ = n;
  return true;
}

bool LineReader::Next(std::string_view* line) {
  carry_.clear();
  bool begun = false;  // bytes of the line seen (an empty carry can still be a line)
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      if (!begun) return false;
      *line = carry_;  // the last line, without LF
      break;
    }
    const char* start = buf_.data() + pos_;
    const void* lf = std::memchr(start, '\n', end_ - pos_);
    if (lf == nullptr) {
      // The tail must be copied before the next Fill overwrites buf_.
      carry_.append(start, end_ - pos_);
      pos_ = end_;
      begun = true;
      continue;
    }
    const size_t len = static_cast<size_t>(static_cast<const char*>(lf) - start);
    pos_ += len + 1;
    if (begun) {
      carry_.append(start, len);
      *line = carry_;
    } else {
      *line = std::string_view(start, len);
    }
    break;
  }
  // Dropped only once the line is joined, since CR and LF can fall in different blocks: "one\r\n"
  // in blocks of 2 carries "on", then "e\r", and finds the LF in the third.
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  return true;
}

platform::OpenRequest TextFileRequest(const std::string& path, platform::Deny deny) {
  return {path, platform::Access::kWrite, deny, platform::Disposition::kOpenOrCreate};
}

void ReplaceText(platform::SharedFile& file, std::string_view text) {
  if (!file.is_open()) return;
  file.WriteAt(0,
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  // Cuts off what a longer old text leaves: 4 bytes written over 10 would otherwise keep the last
  // 6.
  file.Truncate(text.size());
}

void WriteWorkFile(const std::string& path, std::string_view text, platform::Deny deny) {
  platform::SharedFile f = platform::SharedFile::Open(path, platform::Access::kWrite, deny,
                                                      platform::Disposition::kCreateTruncate);
  if (!f.is_open()) return;
  f.WriteAt(0,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void WriteTextFile(const std::string& path, std::string_view text, platform::Deny deny) {
  platform::Group group = platform::OpenGroup({TextFileRequest(path, deny)});
  ReplaceText(group[0], text);
  group.Release();
}

}  // namespace records
