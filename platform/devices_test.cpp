#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/printers.h"
#include "platform/programs.h"
#include "platform/run_error.h"
#include "platform/testing.h"

namespace platform {
namespace {

class PrintersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LPT1", "LPT2", "LPT3"}) ::unsetenv(name);
  }
  void TearDown() override {
    for (const char* name : {"LPT1", "LPT2", "LPT3", "TOKA_PRINTER_TIMEOUT_MS"}) {
      ::unsetenv(name);
    }
  }
  // Prints one job on `port`; the first error of open, write or close.
  int Job(int port, std::string_view text) {
    std::unique_ptr<PrinterPort> p;
    if (int err = printers_->Open(port, &p)) return err;
    int err = p->Write(text);
    int close_err = p->Close();
    return err != 0 ? err : close_err;
  }
  testing::TempDir dir_;
  std::unique_ptr<Printers> printers_ = MakeEnvPrinters();
};

TEST_F(PrintersTest, FileMappingAppendsEachJob) {
  std::string out = dir_.File("lpt1.txt");
  ::setenv("LPT1", out.c_str(), 1);
  EXPECT_EQ(Job(1, "first\r\n"), 0);
  EXPECT_EQ(Job(1, "second\f"), 0);
  EXPECT_EQ(testing::ReadBytes(out), "first\r\nsecond\f");
}

// A port's mapping is the installation's own setting, not a file anyone else may put
// there: a device, or a link to the printer's file, is printed to as it stands.
TEST_F(PrintersTest, FileMappingMayNameADeviceOrALink) {
  ::setenv("LPT1", "/dev/null", 1);
  EXPECT_EQ(Job(1, "to the device\r\n"), 0);
  const std::string out = dir_.File("printer.txt");
  std::filesystem::create_symlink(out, dir_.File("lpt2"));
  ::setenv("LPT2", dir_.File("lpt2").c_str(), 1);
  EXPECT_EQ(Job(2, "through the link"), 0);
  EXPECT_EQ(testing::ReadBytes(out), "through the link");
}

TEST_F(PrintersTest, CommandMappingPipesTheJob) {
  std::string out = dir_.File("piped.txt");
  std::string mapping = "|cat > " + out;
  ::setenv("LPT2", mapping.c_str(), 1);
  EXPECT_EQ(Job(2, "job"), 0);
  EXPECT_EQ(testing::ReadBytes(out), "job");
}

TEST_F(PrintersTest, FailedCommandIsADeviceFault) {
  ::setenv("LPT2", "|false", 1);
  EXPECT_EQ(Job(2, std::string(200000, 'x')), kErrDeviceFault);
  EXPECT_EQ(Job(2, "short"), kErrDeviceFault);
}

TEST_F(PrintersTest, UnmappedPortHasNoPrinter) {
  EXPECT_EQ(Job(3, "x"), kErrNoPrinter);
  ::setenv("LPT3", "", 1);
  EXPECT_EQ(Job(3, "x"), kErrNoPrinter);
}

TEST_F(PrintersTest, StalledPrinterTimesOut) {
  ::setenv("TOKA_PRINTER_TIMEOUT_MS", "200", 1);
  ::setenv("LPT1", "|sleep 30", 1);
  EXPECT_EQ(Job(1, std::string(1 << 20, 'x')), kErrDeviceTimeout);
}

TEST_F(PrintersTest, ProgramRunsByPathWithTheLaunchLineAsOneArgument) {
  // sh takes its one argument as a script to run: a name with blanks in it.
  std::string script = dir_.File("0001 2 x");
  std::ofstream(script) << "exit 7\n";
  int status = -1;
  EXPECT_EQ(MakePosixPrograms()->Run("sh", script, &status), 0);
  EXPECT_EQ(status, 7);
}

TEST(ProgramsTest, MissingProgramIsNotFound) {
  int status = -1;
  EXPECT_EQ(MakePosixPrograms()->Run("no-such-picker", "0000", &status), kErrNotFound);
}

}  // namespace
}  // namespace platform
