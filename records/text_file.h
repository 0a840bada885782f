// Whole-file helpers for the small settings text files ("print.ter", "toka.dat").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/shared_file.h"

namespace records {

// Every byte of an open file ("" when not open).
std::string ReadWholeFile(platform::SharedFile& file);

// The lines of a text: each ends at CR LF, CR or LF; a last line without an ending
// counts when it is not empty.
std::vector<std::string> SplitLines(std::string_view text);

// Creates `path` anew (for writing, denying `deny` to others while it is written) and
// writes `text`.
void WriteTextFile(const std::string& path, std::string_view text,
                   platform::Deny deny = platform::Deny::kWrite);

}  // namespace records
