// The full account listing: every account owing, two lines each, with grand totals,
// printed from the "account." work file.
#pragma once

#include "frame/session.h"

namespace debtvw {

// Builds the listing in "acc." + suffix and prints it; returns at once, printing
// nothing, when no account owes anything.
void AccountListing(const frame::Session& session);

}  // namespace debtvw
