// Counts the flushes a program makes, for the benchmarks: preloaded (LD_PRELOAD) into
// the programs a benchmark runs, it passes every fsync, fdatasync and sync_file_range on
// to the C library and appends one line per call to the file named by
// TOKA_FLUSH_COUNT_FILE: the program's name, a blank, then "file" or "directory" for a
// flush (fsync or fdatasync of a file or of a directory) or "writeback" for a
// sync_file_range, which starts the disk writing without waiting for it. A flush made
// on the program's main thread is also noted as a "round": the programs flush several
// files at once by running all but the first on threads of their own while the main
// thread flushes the first and then waits for the others, so the main thread's flushes
// are the waits a save makes one after another. The lines of several processes and
// threads go to one file; each is one append.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Appends "<program> <what>" as one line.
void Append(const char* path, const char* name, const char* what) {
  char line[128];
  size_t len = 0;
  for (const char* part : {name, " ", what, "\n"}) {
    const size_t n = std::min(std::strlen(part), sizeof line - len);
    std::memcpy(line + len, part, n);
    len += n;
  }
  const int out = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out >= 0) {
    (void)!::write(out, line, len);
    ::close(out);
  }
}

void Note(int fd, const char* what) {
  const char* path = std::getenv("TOKA_FLUSH_COUNT_FILE");
  if (path == nullptr || *path == '\0') return;
  const int saved = errno;
  char name[64] = "?";
  const int comm = ::open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
  if (comm >= 0) {
    const ssize_t n = ::read(comm, name, sizeof name - 1);
    name[n > 0 ? n : 0] = '\0';
    ::close(comm);
    if (char* nl = std::strchr(name, '\n')) *nl = '\0';
  }
  const bool flush = what == nullptr;
  if (flush) {
    struct stat st;
    what = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "directory" : "file";
  }
  Append(path, name, what);
  if (flush && ::gettid() == ::getpid()) Append(path, name, "round");
  errno = saved;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  Note(fd, nullptr);
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = Next<int (*)(int)>("fdatasync");
  Note(fd, nullptr);
  return real(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t nbytes, unsigned int flags) {
  static const auto real = Next<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
  Note(fd, "writeback");
  return real(fd, offset, nbytes, flags);
}

}  // extern "C"
