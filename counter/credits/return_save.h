// Saving a return. Everything the save needs is gathered first (the return in hand);
// the save then runs as stages of one per-terminal save journal, so that a terminal
// killed at any point finishes the same return exactly once at its next start:
//   1. one group, in the global order: "docket.idx", "docket.dat", "returns.idx",
//      "returns.dat", "accout.dat", "accin.dat" and, when a line was already invoiced,
//      "invoice.idx", "invoice.dat", "invoice.tot", "account.tot": the return number,
//      the return lines, the docket lines marked, the credit invoice and the account;
//   2. the stock of each returned line back, one product group at a time;
//   3. the log record; then the credit invoice and the return docket printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "counter/documents/pages.h"
#include "frame/session.h"
#include "platform/staged_save.h"
#include "records/docket_line.h"

namespace credits {

struct ReturnInHand {
  std::vector<records::DocketLineRecord> work;  // every line of the work file
  std::vector<char> discountable;               // per work line: 'Y' when it takes a discount
  documents::Party customer;                    // code: the first marked line's customer
  int32_t discount_rate = 0;
  documents::Party delivery;
  std::string date_text;
  int32_t today = 0;
  int16_t time_now = 0;
  int16_t user_no = 0;

  // A money credit: one line with no docket.
  bool money_credit() const;
  // The docket the lines came from (blank for a money credit).
  std::string docket_no() const;

  std::string Encode() const;
  static std::optional<ReturnInHand> Decode(std::string_view bytes);
};

enum class SaveOutcome {
  kSaved,
  // The docket's lines changed on another terminal after they were copied: nothing
  // was written.
  kDocketChanged,
};

// Begins the save of `r` and runs it to its end (documents printed, journal ended).
SaveOutcome SaveReturn(frame::Session& session, const ReturnInHand& r);

// The stages a killed run left undone, for the save in `save` (loaded).
void FinishSave(frame::Session& session, platform::StagedSave& save, const ReturnInHand& r);

// The credit lines of one return (testable without files): see credit_invoice.cpp.

}  // namespace credits
