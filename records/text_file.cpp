#include "records/text_file.h"

namespace records {

std::string ReadWholeFile(platform::SharedFile& file) {
  if (!file.is_open()) return {};
  std::string text(static_cast<size_t>(file.Size()), '\0');
  file.ReadAt(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.emplace_back(text.substr(i, end - i));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    i = end;
  }
  return lines;
}

platform::OpenRequest TextFileRequest(const std::string& path, platform::Deny deny) {
  return {path, platform::Access::kWrite, deny, platform::Disposition::kOpenOrCreate};
}

void ReplaceText(platform::SharedFile& file, std::string_view text) {
  if (!file.is_open()) return;
  file.WriteAt(0,
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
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
