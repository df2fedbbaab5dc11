// A printer that is busy for a set time, for the end-to-end tests: preloaded into the real
// program, it answers every write to one file with EAGAIN (as a printer that takes no byte
// does) until RIBBONET_TEST_BUSY_MS milliseconds have passed since the first write to it.
//
//   LD_PRELOAD=libbusy_port_shim.so RIBBONET_TEST_BUSY_FILE=paper.prn RIBBONET_TEST_BUSY_MS=3000
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

long long now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool is_busy_file(int fd) {
  const char* path = std::getenv("RIBBONET_TEST_BUSY_FILE");
  struct stat busy {
  }, written{};
  return path && stat(path, &busy) == 0 && fstat(fd, &written) == 0 &&
         busy.st_dev == written.st_dev && busy.st_ino == written.st_ino;
}

long long first_write_ms = -1;

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static WriteFunction real_write = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  if (is_busy_file(fd)) {
    const char* busy = std::getenv("RIBBONET_TEST_BUSY_MS");
    long long busy_ms = busy ? std::atoll(busy) : 0;
    if (first_write_ms < 0) first_write_ms = now_ms();
    if (now_ms() - first_write_ms < busy_ms) {
      // A printer's busy line: the write waits a moment and takes nothing.
      usleep(5000);
      errno = EAGAIN;
      return -1;
    }
  }
  return real_write(fd, bytes, count);
}
