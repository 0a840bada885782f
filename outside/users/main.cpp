// `users`: the user picker. Asks for a user number and hands it back, four digits, in
// "cust8-1." + the terminal suffix; Esc leaves the caller's empty line there.
#include "frame/startup.h"
#include "outside/kit/outside_program.h"
#include "outside/kit/user_number.h"

namespace {

void PickUser(frame::Session& session) {
  const auto user = outside::AskUserNumber("User Pick Screen", session.launch.date_text);
  if (user) outside::HandBack(session, frame::UserNoText(static_cast<int16_t>(*user)));
}

}  // namespace

int main(int argc, char** argv) {
  return outside::RunOutsideProgram("users", false, argc, argv, PickUser);
}
