// The part search in a real 80x25 terminal, as a new user at the counter tries it: from
// the launcher's "Part Search", a part found by category and sent to a new docket.
#include <gtest/gtest.h>

#include <string>

#include "outside/tests/run_mkdemo.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tmux.h"

namespace {

TEST(EnquiryTerminalTest, PartSearchFromTheLauncherStartsADocket) {
  if (!e2e::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Terminal term;
  ASSERT_EQ(outside::test::RunMkdemo(term.data_dir(), term.dir()), 0);
  e2e::TmuxSession tmux(term.dir(), "menu", "001");
  ASSERT_TRUE(tmux.WaitFor("USER NUMBER")) << tmux.Screen();
  tmux.Type("7");
  ASSERT_TRUE(tmux.Press("Enter", "Part Search")) << tmux.Screen();
  // The menu drops keys typed ahead of it: one Down at a time, each seen on the help line.
  const char* const kHelps[] = {
      "Take goods back into stock and credit invoices",
      "Take a customer's payment and print a receipt",
      "Print dockets, returns, invoices and orders again",
      "Look up delivery docket lines",
      "Look up return docket lines",
      "Look up invoice lines",
      "Look up the deposits held",
      "Look up the payments received",
      "Accounts receivable, unpaid invoices and customer notes",
      "Find a part by category and send it to a new docket",
  };
  for (const char* help : kHelps) ASSERT_TRUE(tmux.Press("Down", help)) << tmux.Screen();
  ASSERT_TRUE(tmux.Press("Enter", "Main & Sub Catagory Search Screen")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(3).substr(0, 9), "\u2502ACCESS");
  ASSERT_TRUE(tmux.Press("Enter", "LADDERS")) << tmux.Screen();  // ACCESS: its sub categories
  // LADDERS: the search code.
  ASSERT_TRUE(tmux.Press("Enter", "Insert Search Code?")) << tmux.Screen();
  tmux.Type("ladp");
  ASSERT_TRUE(tmux.Press("Enter", "Stock Index Search Section")) << tmux.Screen();
  EXPECT_NE(tmux.Row(5).find("LADPLAT"), std::string::npos) << tmux.Row(5);
  ASSERT_TRUE(tmux.Press("Enter", "PART TO DOCKET")) << tmux.Screen();
  ASSERT_TRUE(tmux.Press("Enter", "Delivery Docket Screen")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("LADPLAT")) << tmux.Screen();
}

}  // namespace
