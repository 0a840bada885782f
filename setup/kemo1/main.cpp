// kemo1: the owner and terminal set-up of the other edition.
#include "frame/program_rules.h"
#include "frame/startup.h"
#include "setup/kemo1/kemo1.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kKemo1Rules, argc, argv, kemo1::SiblingSetupMain);
}
