#include "outside/kit/outside_program.h"

#include <string>

#include "frame/handoff.h"
#include "frame/startup.h"

namespace outside {
namespace {

constexpr size_t kShortestLine = 20;  // the base alone
constexpr size_t kLongestLine = 31;   // base, mode character, 10-character code

// The code the caller typed: the launch line after its mode character (position 21).
std::string TypedText(const frame::Session& session) {
  const std::string& tail = session.launch.tail;
  return tail.size() > 1 ? tail.substr(1) : std::string();
}

}  // namespace

int RunOutsideProgram(std::string_view name, bool reads_menu_con, int argc, char** argv,
                      void (*main_loop)(frame::Session&)) {
  // The callers send the base, a mode character and the code as typed, which may be
  // shorter than 10: every length from the base to the longest line is accepted.
  const size_t length = frame::NormaliseLaunchLine(frame::CommandTail(argc, argv)).size();
  frame::ProgramRules rules{.name = name, .accepted_lengths = {21, 31}};
  if (length >= kShortestLine && length <= kLongestLine) {
    rules.accepted_lengths[0] = static_cast<int>(length);
    rules.accepted_lengths[1] = 0;
  }
  rules.reads_menu_con = reads_menu_con;
  return frame::RunProgram(rules, argc, argv, main_loop);
}

void HandBack(const frame::Session& session, std::string_view answer) {
  frame::WriteHandOffAnswer(session.WorkFile(frame::kPickerHandOff), answer);
}

void PickCode(const frame::Session& session, PickScreen screen,
              const std::vector<PickEntry>& entries) {
  screen.date_text = session.launch.date_text;
  const auto picked = RunPickList(screen, entries, PlaceList(entries, TypedText(session)));
  if (picked) HandBack(session, entries[*picked].code);
}

void PickCode(const frame::Session& session, PickScreen screen, IndexPickList& entries) {
  screen.date_text = session.launch.date_text;
  const auto picked = RunPickList(screen, entries, entries.Place(TypedText(session)));
  if (picked) HandBack(session, entries.At(*picked).code);
}

}  // namespace outside
