// Checking the queue ports' module file before it is loaded, and loading it.
#include "platform/linux/ports/queue_module_file.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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
  explicit ModuleFile(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {
    struct stat info;
    if (fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
      size_ = static_cast<unsigned long long>(info.st_size);
  }
  ~ModuleFile() {
    if (fd_ >= 0) close(fd_);
  }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  int open_error() const { return error_; }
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
  int error_;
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

// Whether the dynamic symbol table defines the entry as a function.
bool defines_entry(const ModuleFile& file, const Elf64_Ehdr& header) {
  if (header.e_shentsize != sizeof(Elf64_Shdr)) return false;
  auto section = [&](unsigned index, Elf64_Shdr& into) {
    return index < header.e_shnum &&
           file.read(header.e_shoff + index * sizeof into, &into, sizeof into);
  };
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symbols, names;
    if (!section(i, symbols)) return false;
    if (symbols.sh_type != SHT_DYNSYM) continue;
    std::vector<char> table, text;
    if (!section(symbols.sh_link, names) ||
        !file.read_table(symbols.sh_offset, symbols.sh_size, table) ||
        !file.read_table(names.sh_offset, names.sh_size, text))
      return false;
    for (std::size_t at = 0; at + sizeof(Elf64_Sym) <= table.size(); at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, table.data() + at, sizeof symbol);
      if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(symbol.st_info) != STT_FUNC ||
          symbol.st_name >= text.size())
        continue;
      const char* name = text.data() + symbol.st_name;
      if (strnlen(name, text.size() - symbol.st_name) < text.size() - symbol.st_name &&
          std::strcmp(name, QUEUE_MODULE_ENTRY) == 0)
        return true;
    }
  }
  return false;
}

}  // namespace

PortTrouble check_queue_module(const std::string& path, std::string& reason) {
  ModuleFile file(path);
  if (file.open_error() == ENOENT || file.open_error() == ENOTDIR) {
    reason = path + " is not there";
    return PortTrouble::ModuleMissing;
  }
  if (file.open_error() != 0) {
    reason = path + ": " + std::strerror(file.open_error());
    return PortTrouble::ModuleDamaged;
  }
  Elf64_Ehdr header;
  if (!file.regular() || !file.read(0, &header, sizeof header) || !header_fits(header))
    return damaged(path, "is not a module for this machine", reason);
  if (!segments_within(file, header)) return damaged(path, "is cut short or damaged", reason);
  if (!defines_entry(file, header)) return damaged(path, "has no queue ports", reason);
  return PortTrouble::None;
}

OpenQueuePort load_queue_module(const std::string& path, std::string& reason,
                                PortTrouble& trouble) {
  trouble = check_queue_module(path, reason);
  if (trouble != PortTrouble::None) return nullptr;
  // The module stays loaded to the end: its worker threads may outlive the ports.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    trouble = PortTrouble::ModuleDamaged;
    reason = dlerror();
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
