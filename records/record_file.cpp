#include "records/record_file.h"

#include <limits>

#include "platform/run_error.h"

namespace records {

bool OpenIfExists(const std::string& path, platform::Access access, platform::Deny deny,
                  platform::SharedFile* out) {
  for (;;) {
    const int err = platform::SharedFile::TryOpen(path, access, deny,
                                                  platform::Disposition::kOpenExisting, out);
    if (err == 0) return true;
    if (err == platform::kErrNotFound) return false;
    if (platform::RaiseRunError(err) != platform::RunErrorAction::kRetry) return false;
  }
}

int32_t CountRecords(platform::SharedFile& file, size_t length) {
  if (!file.is_open() || length == 0) return 0;
  const uint64_t n = file.Size() / length;
  constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(n > kMax ? kMax : n);
}

}  // namespace records
