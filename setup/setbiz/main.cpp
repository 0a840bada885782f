// setbiz: the owner's details, invoice messages, terminal registration and data directory.
#include "frame/program_rules.h"
#include "frame/startup.h"
#include "setup/setbiz/setbiz.h"

int main(int argc, char** argv) {
  return frame::RunProgram(frame::kSetbizRules, argc, argv, setbiz::SetupMain);
}
