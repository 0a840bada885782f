// The drives the set-up programs' whole-program tests run them on.
#pragma once

#include <filesystem>
#include <string>

#include "tests/e2e/harness.h"

namespace setup_test {

// A drive of its own in the terminal's directory: the data directory lies off it.
inline e2e::RunOptions Drive(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"TOKA_DRIVE_ROOT", t.dir() + "/drive"});
  return o;
}

// The shop's drive: the folder that holds the terminal's directory ("\term") and the
// data directory ("\data").
inline std::string ShopDrive(const e2e::Terminal& t) {
  return std::filesystem::path(t.dir()).parent_path().string();
}
inline e2e::RunOptions Shop(const e2e::Terminal& t) {
  e2e::RunOptions o;
  o.env.push_back({"TOKA_DRIVE_ROOT", ShopDrive(t)});
  return o;
}

}  // namespace setup_test
