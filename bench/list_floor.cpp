// The floor of a whole product list, as a program: reads the code index and the product
// file whole in 1 MiB blocks, as the list must, and writes the list's bytes (a file made
// beforehand) to a fresh result file in 1 MiB writes.
//   list_floor INDEX DATA LIST_BYTES RESULT
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

bool ReadWhole(const char* path, std::vector<char>& buf) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ssize_t n;
  while ((n = ::read(fd, buf.data(), buf.size())) > 0) {
  }
  ::close(fd);
  return n == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  std::vector<char> buf(1 << 20);
  if (!ReadWhole(argv[1], buf) || !ReadWhole(argv[2], buf)) return 1;
  ::unlink(argv[4]);
  const int in = ::open(argv[3], O_RDONLY | O_CLOEXEC);
  const int out = ::open(argv[4], O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) return 1;
  off_t at = 0;
  ssize_t n;
  while ((n = ::read(in, buf.data(), buf.size())) > 0) {
    if (::pwrite(out, buf.data(), static_cast<size_t>(n), at) != n) return 1;
    at += n;
  }
  ::close(in);
  return ::close(out) == 0 && n == 0 ? 0 : 1;
}
