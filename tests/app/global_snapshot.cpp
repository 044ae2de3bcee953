/*
 * Reads the test program's own ELF file from /proc/self/exe, walks each symbol table for sized
 * data objects in writable sections other than .data.rel.ro, and keeps those whose demangled name
 * is in the names file, adding the load base to turn symbol values into addresses. take_snapshot
 * copies each found global's bytes, and compare_snapshots pairs two snapshots by index with that
 * same vector. So find_game_globals runs first, and both snapshots must come from its one result
 * for the indices to line up.
 */
#include "tests/app/global_snapshot.h"

#include <cxxabi.h>
#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::string demangle(const char* name) {
  int status = 0;
  // A name that is not mangled, such as a plain C variable, makes status nonzero and is returned
  // unchanged. The buffer the demangler allocates is freed after copying.
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !out) return name;
  std::string s(out);
  std::free(out);
  return s;
}

std::set<std::string> read_names(const std::string& file) {
  std::set<std::string> names;
  std::ifstream in(file);
  // Blank lines are skipped. A missing file gives an empty set, which find_game_globals reports
  // through why.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

// Where the program was loaded: symbol values are offsets from it in a position-independent
// program.
std::uintptr_t load_base() {
  std::uintptr_t base = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
        return 1;  // the first object is the program itself
      },
      &base);
  return base;
}

template <typename T>
bool read_at(const std::string& image, std::size_t offset, T& out) {
  // Compares the bytes left instead of adding offset and size, so a huge offset cannot wrap. With
  // 100 bytes, offset 96 and an 8-byte T, only 4 bytes are left, so it returns false.
  if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, image.data() + offset, sizeof(T));
  return true;
}

// Tables of pointers the loader fills and then write-protects (const tables of texts): not state.
bool read_only_after_start(const std::string& image, const std::vector<Elf64_Shdr>& sections, const Elf64_Ehdr& eh,
                           const Elf64_Shdr& home) {
  if (eh.e_shstrndx >= sections.size()) return false;
  const Elf64_Shdr& names = sections[eh.e_shstrndx];
  if (home.sh_name >= names.sh_size) return false;
  const char* name = image.data() + names.sh_offset + home.sh_name;
  // Matches by prefix, so a section named .data.rel.ro.local is skipped too.
  return std::strncmp(name, ".data.rel.ro", 12) == 0;
}

}  // namespace

std::vector<GameGlobal> find_game_globals(const std::string& names_file, std::string& why) {
  std::vector<GameGlobal> globals;
  const std::set<std::string> names = read_names(names_file);
  if (names.empty()) {
    why = "no names in " + names_file;
    return globals;
  }
  std::ifstream in("/proc/self/exe", std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Elf64_Ehdr eh{};
  if (!read_at(image, 0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) {
    why = "the program is no ELF file";
    return globals;
  }
  // A header with no sections leaves this empty; nothing is found, and the message at the end
  // explains why.
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  for (std::size_t i = 0; i < sections.size(); ++i)
    if (!read_at(image, eh.e_shoff + i * sizeof(Elf64_Shdr), sections[i])) {
      why = "a section header past the file";
      return {};
    }
  const std::uintptr_t base = load_base();
  for (const Elf64_Shdr& table : sections) {
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[table.sh_link];
    // Reads only whole entries. Entry 0, the null symbol, is dropped by the type test below.
    for (std::size_t off = 0; off + sizeof(Elf64_Sym) <= table.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym{};
      if (!read_at(image, table.sh_offset + off, sym)) break;
      if (ELF64_ST_TYPE(sym.st_info) != STT_OBJECT || sym.st_size == 0) continue;
      if (sym.st_shndx == SHN_UNDEF || sym.st_shndx >= sections.size()) continue;
      const Elf64_Shdr& home = sections[sym.st_shndx];
      // Sections without the write flag hold constants that cannot differ between snapshots.
      if (!(home.sh_flags & SHF_WRITE) || read_only_after_start(image, sections, eh, home)) continue;
      if (sym.st_name >= strings.sh_size) continue;
      const std::string name = demangle(image.data() + strings.sh_offset + sym.st_name);
      if (!names.count(name)) continue;
      // In a program that is not position-independent the load base is 0, so st_value is already
      // the address.
      globals.push_back({name, reinterpret_cast<const std::uint8_t*>(base + sym.st_value), sym.st_size});
    }
  }
  if (globals.empty()) why = "no game global found in the program's symbol table";
  return globals;
}

GlobalSnapshot take_snapshot(const std::vector<GameGlobal>& globals) {
  GlobalSnapshot s;
  s.bytes.reserve(globals.size());
  for (const GameGlobal& g : globals) s.bytes.emplace_back(g.address, g.address + g.size);
  return s;
}

namespace {

// Where a process without address randomisation keeps the program, its heap and its mappings.
constexpr std::uint64_t lowest_address = 0x555555554000, address_end = 0x800000000000;

bool address_like(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint64_t v = 0;
  // memcpy reads the word without needing alignment. The caller ensures 8 bytes remain from at.
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v >= lowest_address && v < address_end;
}

}  // namespace

std::vector<GlobalDifference> compare_snapshots(const std::vector<GameGlobal>& globals, const GlobalSnapshot& a,
                                                const GlobalSnapshot& b) {
  std::vector<GlobalDifference> out;
  // Stops at the shortest of the three, so a snapshot taken from another globals vector cannot be
  // read past its end.
  for (std::size_t i = 0; i < globals.size() && i < a.bytes.size() && i < b.bytes.size(); ++i) {
    GlobalDifference d{globals[i].name, 0, 0, globals[i].size};
    const std::vector<std::uint8_t>& x = a.bytes[i];
    const std::vector<std::uint8_t>& y = b.bytes[i];
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(globals[i].address);
    for (std::size_t k = 0; k < globals[i].size; ++k) {
      // An aligned word that holds an address in both counts as the same: a list rebuilt is
      // at another place, in another process too.
      if ((start + k) % 8 == 0 && k + 8 <= globals[i].size && address_like(x, k) && address_like(y, k)) {
        // Adding 7 plus the loop's ++k steps over the whole 8-byte word.
        k += 7;
        continue;
      }
      // The post-increment sets first_offset only at the first mismatch. If bytes 3 and 5 differ,
      // first_offset is 3 and bytes_differing is 2.
      if (x[k] != y[k] && d.bytes_differing++ == 0) d.first_offset = k;
    }
    if (d.bytes_differing) out.push_back(d);
  }
  return out;
}
