// Checking the queue ports' module file before it is loaded, and loading it.
#include "platform/linux/ports/queue_module_file.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/system/file_attributes.h"
#include "platform/linux/system/file_handle.h"
#include "platform/linux/system/own_executable.h"

namespace platform {

namespace {

#if defined(__x86_64__)
constexpr int OWN_MACHINE = EM_X86_64;
#elif defined(__aarch64__)
constexpr int OWN_MACHINE = EM_AARCH64;
#else
constexpr int OWN_MACHINE = -1;  // not checked
#endif

// The symbol tables are read whole; a module's are far smaller than this.
constexpr unsigned long long MOST_TABLE_BYTES = 64ull << 20;

// The file's size and its bytes read at will, every read checked against the size.
class ModuleFile {
 public:
  // The file open on `fd`, which stays the caller's.
  explicit ModuleFile(int fd) : fd_(fd) {
    struct stat info;
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
      size_ = static_cast<unsigned long long>(info.st_size);
  }

  bool regular() const { return size_ > 0; }
  // True when [offset, offset + bytes) lies within the file.
  bool holds(unsigned long long offset, unsigned long long bytes) const {
    return offset <= size_ && bytes <= size_ - offset;
  }
  bool read(unsigned long long offset, void* into, unsigned long long bytes) const {
    if (!holds(offset, bytes)) return false;
    return pread(fd_, into, bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes);
  }
  bool read_table(unsigned long long offset, unsigned long long bytes,
                  std::vector<char>& into) const {
    if (bytes > MOST_TABLE_BYTES) return false;
    into.resize(bytes);
    return read(offset, into.data(), bytes);
  }

 private:
  int fd_;
  unsigned long long size_ = 0;
};

// "<path> <what>", the reason given at the end.
PortTrouble damaged(const std::string& path, const char* what, std::string& reason) {
  reason = path + " " + what;
  return PortTrouble::ModuleDamaged;
}

bool header_fits(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 &&
         header.e_ident[EI_DATA] ==
             (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB) &&
         header.e_type == ET_DYN && (OWN_MACHINE < 0 || header.e_machine == OWN_MACHINE);
}

// Every segment the loader maps lies within the file: a file cut short is mapped past its end,
// and touching that page kills the process. The table of sections, at the file's end, must be
// there too: the entry is looked for through it.
bool segments_within(const ModuleFile& file, const Elf64_Ehdr& header) {
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0) return false;
  if (!file.holds(header.e_shoff,
                  static_cast<unsigned long long>(header.e_shnum) * header.e_shentsize))
    return false;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    if (!file.read(header.e_phoff + i * sizeof segment, &segment, sizeof segment)) return false;
    if (segment.p_type != PT_NULL && !file.holds(segment.p_offset, segment.p_filesz)) return false;
  }
  return true;
}

// What the dynamic symbol table defines: the entry as a function, and the interface number as
// a constant (where the loader would place it).
struct ModuleSymbols {
  bool entry = false;
  bool number = false;
  unsigned long long number_address = 0;
};

ModuleSymbols defined_symbols(const ModuleFile& file, const Elf64_Ehdr& header) {
  ModuleSymbols found;
  if (header.e_shentsize != sizeof(Elf64_Shdr)) return found;
  auto section = [&](unsigned index, Elf64_Shdr& into) {
    return index < header.e_shnum &&
           file.read(header.e_shoff + index * sizeof into, &into, sizeof into);
  };
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symbols, names;
    if (!section(i, symbols)) return found;
    if (symbols.sh_type != SHT_DYNSYM) continue;
    std::vector<char> table, text;
    if (!section(symbols.sh_link, names) ||
        !file.read_table(symbols.sh_offset, symbols.sh_size, table) ||
        !file.read_table(names.sh_offset, names.sh_size, text))
      return found;
    for (std::size_t at = 0; at + sizeof(Elf64_Sym) <= table.size(); at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, table.data() + at, sizeof symbol);
      if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= text.size()) continue;
      const char* name = text.data() + symbol.st_name;
      if (strnlen(name, text.size() - symbol.st_name) == text.size() - symbol.st_name) continue;
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && std::strcmp(name, QUEUE_MODULE_ENTRY) == 0)
        found.entry = true;
      if (ELF64_ST_TYPE(symbol.st_info) == STT_OBJECT &&
          symbol.st_size == sizeof(QUEUE_MODULE_INTERFACE) &&
          std::strcmp(name, QUEUE_MODULE_INTERFACE_NAME) == 0) {
        found.number = true;
        found.number_address = symbol.st_value;
      }
    }
  }
  return found;
}

// The interface number, read from the segment the loader would map it from.
bool read_number(const ModuleFile& file, const Elf64_Ehdr& header, unsigned long long address,
                 std::uint32_t& number) {
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    if (!file.read(header.e_phoff + i * sizeof segment, &segment, sizeof segment)) return false;
    if (segment.p_type != PT_LOAD || address < segment.p_vaddr ||
        address - segment.p_vaddr > segment.p_filesz ||
        segment.p_filesz - (address - segment.p_vaddr) < sizeof number)
      continue;
    return file.read(segment.p_offset + (address - segment.p_vaddr), &number, sizeof number);
  }
  return false;
}

// Whether the module's bytes on `fd` (the file at `path`) are a whole module for this machine
// with the entry; else why not, in `reason`.
PortTrouble check_module_bytes(int fd, const std::string& path, std::string& reason) {
  ModuleFile file(fd);
  Elf64_Ehdr header;
  if (!file.regular() || !file.read(0, &header, sizeof header) || !header_fits(header))
    return damaged(path, "is not a module for this machine", reason);
  if (!segments_within(file, header)) return damaged(path, "is cut short or damaged", reason);
  const ModuleSymbols symbols = defined_symbols(file, header);
  if (!symbols.entry) return damaged(path, "has no queue ports", reason);
  // A module of another build is never run: its number is read from the file.
  std::uint32_t number = 0;
  if (!symbols.number || !read_number(file, header, symbols.number_address, number)) {
    reason = path +
             " carries no interface number: it was built for another version of the "
             "program, which takes interface " +
             std::to_string(QUEUE_MODULE_INTERFACE);
    return PortTrouble::ModuleMismatch;
  }
  if (number != QUEUE_MODULE_INTERFACE) {
    reason = path + " was built for interface " + std::to_string(number) +
             ", and this program takes interface " + std::to_string(QUEUE_MODULE_INTERFACE);
    return PortTrouble::ModuleMismatch;
  }
  return PortTrouble::None;
}

// "<path> is not used: <why>" when `status` (of the file, or of the folder that holds it, as
// `what` says) is not to be trusted: the module runs with the rights of whoever prints.
bool distrusted(const struct stat& status, const std::string& path, const char* what,
                std::string& reason) {
  const char* why = distrust_reason(status);
  if (why == nullptr) return false;
  reason = path + " is not used: " + what + why;
  return true;
}

// The folder `file` lies in, and that it may be trusted.
bool folder_distrusted(const std::string& file, const std::string& path, std::string& reason) {
  char folder[PATH_BYTES];
  struct stat status;
  if (!folder_of(file.c_str(), folder, sizeof folder) || stat(folder, &status) != 0) {
    reason = path + " is not used: its folder cannot be looked at";
    return true;
  }
  return distrusted(status, path, "the folder it lies in: ", reason);
}

// The module file at `path` opened for the check, or a FileHandle that is not open with why
// not: there is none, it cannot be read, or it or its folder (the one named and the one it
// really lies in, through any link) belongs to another user than the running one and root, or
// others may write it.
FileHandle open_trusted_module(const std::string& path, std::string& reason, PortTrouble& trouble) {
  FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  trouble = PortTrouble::ModuleDamaged;
  if (!file.is_open()) {
    if (errno == ENOENT || errno == ENOTDIR) {
      reason = path + " is not there";
      trouble = PortTrouble::ModuleMissing;
    } else {
      reason = path + ": " + std::strerror(errno);
    }
    return FileHandle();
  }
  struct stat status;
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    damaged(path, "is not a module for this machine", reason);
    return FileHandle();
  }
  trouble = PortTrouble::ModuleUntrusted;
  if (distrusted(status, path, "", reason) || folder_distrusted(path, path, reason))
    return FileHandle();
  char really[PATH_BYTES];
  std::string link = "/proc/self/fd/" + std::to_string(file.get());
  ssize_t length = readlink(link.c_str(), really, sizeof really - 1);
  if (length > 0) {
    really[length] = '\0';
    if (folder_distrusted(really, path, reason)) return FileHandle();
  }
  trouble = PortTrouble::None;
  return file;
}

// How a sealed copy of the module came out.
enum class Copy : std::uint8_t { Made, NoMemoryFile, KeptChanging, Failed };

// A copy of the file in memory, sealed against any change, so that what is checked is what is
// loaded even when the file is written over meanwhile (a copy made while it changed is made
// again, a few times). Not open when no copy was made, with why in `how`.
FileHandle sealed_copy(int fd, Copy& how) {
  FileHandle copy(memfd_create(QUEUE_MODULE_FILE, MFD_CLOEXEC | MFD_ALLOW_SEALING));
  how = Copy::NoMemoryFile;
  if (!copy.is_open()) return copy;
  auto same = [](const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  };
  std::vector<char> buffer(1 << 16);
  how = Copy::Failed;
  for (int tries = 0; tries < 20; ++tries) {
    struct stat before, after;
    if (fstat(fd, &before) != 0 || ftruncate(copy.get(), 0) != 0) break;
    bool whole = true;
    for (off_t at = 0;;) {
      ssize_t got = pread(fd, buffer.data(), buffer.size(), at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) whole = false;
      if (got <= 0) break;
      if (!write_all_at(copy.get(), at, buffer.data(), static_cast<std::size_t>(got))) {
        whole = false;
        break;
      }
      at += got;
    }
    if (!whole || fstat(fd, &after) != 0) break;
    if (!same(before, after)) {
      how = Copy::KeptChanging;
      continue;
    }
    if (fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) !=
        0) {
      how = Copy::Failed;
      break;
    }
    how = Copy::Made;
    return copy;
  }
  return FileHandle();
}

}  // namespace

PortTrouble check_queue_module(const std::string& path, std::string& reason) {
  PortTrouble trouble = PortTrouble::None;
  FileHandle file = open_trusted_module(path, reason, trouble);
  if (!file.is_open()) return trouble;
  return check_module_bytes(file.get(), path, reason);
}

OpenQueuePort load_queue_module(const std::string& path, std::string& reason,
                                PortTrouble& trouble) {
  FileHandle file = open_trusted_module(path, reason, trouble);
  if (!file.is_open()) return nullptr;
  // What is loaded is the copy that was checked; where the system makes no file in memory, the
  // file that was opened and checked, whatever its name leads to now. A file that is being
  // written while it is read is not loaded at all: its pages could vanish under the loader.
  Copy how = Copy::Failed;
  FileHandle copy = sealed_copy(file.get(), how);
  if (how == Copy::KeptChanging || how == Copy::Failed) {
    trouble = damaged(path,
                      how == Copy::KeptChanging ? "kept changing while it was read"
                                                : "could not be copied to be loaded",
                      reason);
    return nullptr;
  }
  const int loaded = copy.is_open() ? copy.get() : file.get();
  trouble = check_module_bytes(loaded, path, reason);
  if (trouble != PortTrouble::None) return nullptr;
  // The module stays loaded to the end: its worker threads may outlive the ports.
  const std::string name = "/proc/self/fd/" + std::to_string(loaded);
  void* module = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    trouble = PortTrouble::ModuleDamaged;
    const char* why = dlerror();
    reason = path + " could not be loaded: " + (why != nullptr ? why : "no reason given");
    return nullptr;
  }
  auto entry = reinterpret_cast<OpenQueuePort>(dlsym(module, QUEUE_MODULE_ENTRY));
  if (entry == nullptr) {
    trouble = damaged(path, "has no queue ports", reason);
    dlclose(module);
  }
  return entry;
}

}  // namespace platform
