// Checking the queue ports' module file before it is loaded, and loading it.
#include "platform/linux/ports/queue_module_file.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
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
