// debtvw's main loop.
#pragma once

#include "frame/session.h"

namespace debtvw {

void AccountsMain(frame::Session& session);

}  // namespace debtvw
