// The ports file: where each port's bytes go, kept in a file instead of set at every start.
#include "platform/linux/ports/ports_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/linux/system/file_attributes.h"
#include "platform/linux/ports/port_code_page.h"
#include "platform/linux/system/user_settings_file.h"

namespace platform {

namespace {

constexpr const char STATUS_SUFFIX[] = "_STATUS";
constexpr std::size_t STATUS_SUFFIX_LENGTH = sizeof STATUS_SUFFIX - 1;
// Room for the longest target, its port name and the blanks around "=".
constexpr int LINE_BYTES = PORT_PATH_SIZE + 128;

PortsFile user_file;    // the user's file as loaded at start
PortsFile system_file;  // the system's

bool blank(char c) {
  return c == ' ' || c == '\t';
}

// The text between begin and end without the blanks around it, ended with a NUL in place.
char* trimmed(char* begin, char* end) {
  while (begin < end && blank(*begin)) ++begin;
  while (end > begin && blank(end[-1])) --end;
  *end = '\0';
  return begin;
}

// The port slot a name stands for ("LPT1" .. "COM2", any case), or -1.
int slot_named(const char* name, std::size_t length) {
  for (int slot = 0; slot < PORT_COUNT; ++slot)
    if (std::strlen(port_name(slot)) == length && strncasecmp(name, port_name(slot), length) == 0)
      return slot;
  return -1;
}

// What one line says, into `file`; false with what is wrong in `what`.
bool read_line(char* line, int number, PortsFile& file, char* what, std::size_t size) {
  char* start = line;
  while (blank(*start)) ++start;
  if (*start == '\0' || *start == '#') return true;
  // A comment may also follow a blank at the end of a line.
  for (char* p = start + 1; *p != '\0'; ++p)
    if (*p == '#' && blank(p[-1])) {
      *p = '\0';
      break;
    }
  char* equals = std::strchr(start, '=');
  if (equals == nullptr) {
    std::snprintf(what, size, "no '=' in the line (write it as LPT1 = TARGET)");
    return false;
  }
  char* name = trimmed(start, equals);
  char* value = trimmed(equals + 1, equals + 1 + std::strlen(equals + 1));
  std::size_t length = std::strlen(name);
  bool status = length > STATUS_SUFFIX_LENGTH &&
                strcasecmp(name + length - STATUS_SUFFIX_LENGTH, STATUS_SUFFIX) == 0;
  int slot = slot_named(name, status ? length - STATUS_SUFFIX_LENGTH : length);
  if (slot < 0) {
    std::snprintf(what, size,
                  "unknown port '%s' (the ports are LPT1, LPT2, LPT3, COM1 and COM2, and their "
                  "status settings LPT1_STATUS ...)",
                  name);
    return false;
  }
  PortsFileEntry& entry = file.ports[slot];
  int& earlier = status ? entry.status_line : entry.target_line;
  if (earlier != 0) {
    std::snprintf(what, size, "%s is set twice (first on line %d)", name, earlier);
    return false;
  }
  if (*value == '\0') {
    std::snprintf(what, size, "nothing after '=' for %s", name);
    return false;
  }
  if (status) {
    if (std::strcmp(value, "ignore") == 0) {
      entry.status = StatusSetting::Ignore;
    } else if (std::strcmp(value, "trust") == 0) {
      entry.status = StatusSetting::Trusted;
    } else {
      std::snprintf(what, size, "%s can be 'ignore' or 'trust', not '%s'", name, value);
      return false;
    }
    entry.status_line = number;
    return true;
  }
  // "TARGET codepage=N" names the target with its code page.
  char named[PORT_PATH_SIZE];
  if (std::snprintf(named, sizeof named, "%s", value) >= static_cast<int>(sizeof named) ||
      !move_code_page_word(named, sizeof named)) {
    std::snprintf(what, size, "the target for %s is too long", name);
    return false;
  }
  PortTarget target;
  parse_target(named, target);
  if (target.kind == TargetKind::Unusable) {
    std::snprintf(what, size, "'%s' cannot be used as a target for %s", value, name);
    return false;
  }
  CodePage page;
  char reason[256];
  if (!port_code_page(target.code_page, page, reason, sizeof reason)) {
    std::snprintf(what, size, "%s: %s", name, reason);
    return false;
  }
  std::memcpy(entry.target, named, std::strlen(named) + 1);
  entry.target_line = number;
  return true;
}

enum class LineRead : std::uint8_t { End, Whole, TooLong, HasNul };

// The next line of the file into `line`, without its line end (a newline, and a carriage
// return before it). A NUL byte anywhere in the line is said before a line too long.
LineRead next_line(std::FILE* stream, char* line, std::size_t size) {
  std::size_t length = 0;
  bool nul = false, too_long = false;
  int c;
  while ((c = std::getc(stream)) != EOF && c != '\n') {
    if (c == '\0') nul = true;
    if (length + 1 < size)
      line[length++] = static_cast<char>(c);
    else
      too_long = true;
  }
  if (c == EOF && length == 0 && !too_long) return LineRead::End;
  while (length > 0 && line[length - 1] == '\r') --length;
  line[length] = '\0';
  if (nul) return LineRead::HasNul;
  return too_long ? LineRead::TooLong : LineRead::Whole;
}

void copy_path(const char* path, char (&into)[PATH_BYTES]) {
  std::snprintf(into, sizeof into, "%s", path);
}

}  // namespace

bool read_ports_file(const char* path, PortsFile& file, char* error, std::size_t error_size) {
  file = PortsFile{};
  if (path == nullptr || path[0] == '\0') return true;
  // Not waiting on a FIFO or a device put under the name: it opens at once and is refused.
  int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    std::snprintf(error, error_size, "%s: %s", path, std::strerror(errno));
    return false;
  }
  struct stat status;
  const char* refused =
      ::fstat(descriptor, &status) != 0 ? std::strerror(errno) : not_regular_reason(status);
  // A file someone else may change says where another's typing goes: refused, as a shell's
  // remote login refuses such a configuration.
  if (refused == nullptr) refused = distrust_reason(status);
  std::FILE* stream = refused == nullptr ? ::fdopen(descriptor, "r") : nullptr;
  if (stream == nullptr) {
    if (refused == nullptr) refused = std::strerror(errno);
    std::snprintf(error, error_size, "%s is not used: %s", path, refused);
    ::close(descriptor);
    return false;
  }
  copy_path(path, file.path);
  char line[LINE_BYTES];
  char what[LINE_BYTES + 256];
  bool good = true;
  LineRead read;
  for (int number = 1; good && (read = next_line(stream, line, sizeof line)) != LineRead::End;
       ++number) {
    if (read == LineRead::HasNul) {
      std::snprintf(what, sizeof what, "the line holds a NUL byte (this is no text file)");
      good = false;
    } else if (read == LineRead::TooLong) {
      std::snprintf(what, sizeof what, "the line is too long");
      good = false;
    } else {
      good = read_line(line, number, file, what, sizeof what);
    }
    if (!good) std::snprintf(error, error_size, "%s, line %d: %s", path, number, what);
  }
  if (good && std::ferror(stream)) {
    std::snprintf(error, error_size, "%s: %s", path, std::strerror(errno));
    good = false;
  }
  std::fclose(stream);
  if (!good) file = PortsFile{};
  return good;
}

void user_ports_file_path(char* path, std::size_t size) {
  if (size == 0) return;
  path[0] = '\0';
  char folder[PATH_BYTES];
  if (!user_config_folder(folder, sizeof folder)) return;
  // A path that does not fit names no file: none is read rather than one cut short.
  int made = std::snprintf(path, size, "%s/ribbonette/ports", folder);
  if (made < 0 || static_cast<std::size_t>(made) >= size) path[0] = '\0';
}

bool load_ports_files(char* error, std::size_t error_size) {
  char user_path[PATH_BYTES];
  user_ports_file_path(user_path, sizeof user_path);
  return load_ports_files(user_path, SYSTEM_PORTS_FILE, error, error_size);
}

bool load_ports_files(const char* user_path, const char* system_path, char* error,
                      std::size_t error_size) {
  return read_ports_file(user_path, user_file, error, error_size) &&
         read_ports_file(system_path, system_file, error, error_size);
}

const PortsFile& loaded_user_ports_file() {
  return user_file;
}

const PortsFile& loaded_system_ports_file() {
  return system_file;
}

}  // namespace platform
