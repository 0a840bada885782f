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
  ASSERT_TRUE(tmux.WaitFor("USER NUMBER"));
  tmux.SendKeys("7");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Part Search"));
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
  for (const char* help : kHelps) {
    tmux.SendKeys("Down");
    ASSERT_TRUE(tmux.WaitFor(help)) << help;
  }
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Main & Sub Catagory Search Screen"));
  EXPECT_EQ(tmux.Row(3).substr(0, 9), "\u2502ACCESS");
  tmux.SendKeys("Enter");  // ACCESS: its sub categories
  ASSERT_TRUE(tmux.WaitFor("LADDERS"));
  tmux.SendKeys("Enter");  // LADDERS: the search code
  ASSERT_TRUE(tmux.WaitFor("Insert Search Code?"));
  tmux.SendKeys("ladp");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Stock Index Search Section"));
  EXPECT_NE(tmux.Row(5).find("LADPLAT"), std::string::npos) << tmux.Row(5);
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("PART TO DOCKET"));
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Delivery Docket Screen"));
  ASSERT_TRUE(tmux.WaitFor("LADPLAT"));
}

}  // namespace
