// A return docket printed again from its lines in "returns.dat".
#include "counter/reprint/reprint.h"

namespace reprint {

bool ReprintReturn(const std::string&) { return false; }

}  // namespace reprint
