// The account notes: the customer's dated notes nine at a time in a box over the
// account screen, lines added and saved after a question, and the notes report.
#pragma once

#include "frame/session.h"
#include "records/account_total.h"

namespace debtvw {

// The notes of `account`'s customer, until the operator leaves the notes menu with Esc
// or saves the lines added. Writes only "notes.dat" (appending) and the terminal's work
// copy "notes-6." and spool "notes-7.".
void AccountNotes(const frame::Session& session, const records::AccountTotalRecord& account);

}  // namespace debtvw
