// kemo1: the other edition's set-up. Its owner file "kemo1.dat" adds a dealer's licence
// and the last numbers of its full-vehicle and single-parts books; it draws in one of
// two colour schemes, chosen at the first installation.
#pragma once

#include <string>

#include "frame/session.h"

namespace kemo1 {

void SiblingSetupMain(frame::Session& session);

// "kemo1." + suffix in the data directory: "Y", the colour scheme and 66 written as
// numbers, and the 53-character settings string.
void WriteTerminalDefaults(const std::string& data_dir, std::string_view suffix, int scheme);

}  // namespace kemo1
