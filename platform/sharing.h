// The sharing rule of DOS opens, shared by the real and the in-memory file systems:
// an open is refused when its access meets another open's deny mode, or its deny
// mode meets another open's access.
#pragma once

#include <string>

#include "platform/files.h"

namespace platform::sharing {

// The markers of the lock protocol (offset 2^40 + k).
inline constexpr int kReads = 0;
inline constexpr int kWrites = 1;
inline constexpr int kDeniesRead = 2;
inline constexpr int kDeniesWrite = 3;
inline constexpr int kGate = 8;

inline bool Reads(Access a) { return a != Access::kWrite; }
inline bool Writes(Access a) { return a != Access::kRead; }
inline bool DeniesRead(Deny d) { return d == Deny::kReadWrite; }
inline bool DeniesWrite(Deny d) { return d != Deny::kNone; }

// The markers an open holds while it is open.
struct Markers {
  bool held[4] = {false, false, false, false};
};
inline Markers MarkersOf(Access a, Deny d) {
  Markers m;
  m.held[kReads] = Reads(a);
  m.held[kWrites] = Writes(a);
  m.held[kDeniesRead] = DeniesRead(d);
  m.held[kDeniesWrite] = DeniesWrite(d);
  return m;
}
// The markers whose presence (held by any other open) refuses this open.
inline Markers ConflictsOf(Access a, Deny d) {
  Markers m;
  m.held[kDeniesRead] = Reads(a);
  m.held[kDeniesWrite] = Writes(a);
  m.held[kReads] = DeniesRead(d);
  m.held[kWrites] = DeniesWrite(d);
  return m;
}

// Whether no open of the file that `fd` (an open of its own, holding no markers) is
// open on holds any marker of it now: nobody has the file open through the protocol.
// False when it cannot tell. (Real file system.)
bool NoOpenHoldsMarkers(int fd);

// A name that no DOS file could carry: empty, or holding a control character or a
// wildcard.
inline bool BadName(const std::string& path) {
  if (path.empty()) return true;
  for (char c : path) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '*' || c == '?') return true;
  }
  return false;
}

}  // namespace platform::sharing
