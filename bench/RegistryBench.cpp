// The registry benchmark: a registry file of many keys, as a package author imports an export of a
// real Windows registry, read, written back and used by a sandbox machine, with the times printed.
//
//   registry_bench [--keys N] [--folder DIR]
//   registry_bench --values N [--folder DIR]
//
// The registry (N keys, 100,000 by default) has a fifth of its keys under one parent, the rest in
// a tree ten keys wide, one chain at the deepest level Windows allows, names in four scripts and
// values of every type. With --values, N values like those of a package's setup.r (texts, ten to a
// key) are written one at a time into a new machine through the Registry interface, as the
// installer writes them, and the time per value is printed. DIR (a new temporary folder by
// default) receives the machine and is removed at the end.

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/sandbox/MachineSettings.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/Utf16.h"

namespace {

using namespace vlq;
using namespace vlq::sandbox;

std::vector<uint8_t> bytesOf(const std::string& bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::u16string number(std::size_t n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06zu", n);
  return ansiToUtf16(digits);
}

// The values of the key numbered n: a text outside the code page, a dword and binary data, and
// for every tenth key the other types.
void addValues(RegistryKey& key, std::size_t n) {
  key.setValue(u"Nome", regtype::Sz,
               bytesOf(utf16ToLittleEndian(u"Valore Ω 中 " + number(n) + u'\0')));
  key.setValue(u"Numero", regtype::Dword,
               {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 0, 0});
  key.setValue(u"Dati", regtype::Binary, std::vector<uint8_t>(16, static_cast<uint8_t>(n)));
  if (n % 10 != 0) return;
  key.setValue(u"Percorso", regtype::ExpandSz,
               bytesOf(utf16ToLittleEndian(std::u16string(u"%WINDIR%\\Система\0", 17))));
  key.setValue(u"Lista", regtype::MultiSz,
               bytesOf(utf16ToLittleEndian(std::u16string(u"uno\0δύο\0三\0\0", 11))));
  key.setValue(u"Grande", 11, std::vector<uint8_t>(8, 1));
}

RegistryTree generate(std::size_t keys) {
  static const std::u16string kScripts[] = {u"Chiave ", u"Κλειδί ", u"键 ", u"Ключ "};
  RegistryTree tree;
  std::size_t made = 0;
  const auto add = [&](RegistryKey& parent) -> RegistryKey& {
    const auto key = parent.addSubKey(kScripts[made % 4] + number(made));
    key->setListed();
    addValues(*key, made++);
    return *key;
  };
  const auto bench =
      RegistryTree::create(tree.predefined(regroot::LocalMachine), u"SOFTWARE\\Bench", true);
  const auto wide = RegistryTree::create(bench, u"Largo", true);
  while (made < keys / 5) add(*wide);

  RegistryKey* deep =
      RegistryTree::create(tree.predefined(regroot::CurrentUser), u"Software\\Bench", true).get();
  while (deep->depth() < RegistryKey::kMaxDepth && made < keys) deep = &add(*deep);

  // A tree ten keys wide, filled level by level.
  std::vector<RegistryKey*> level = {RegistryTree::create(bench, u"Albero", true).get()};
  while (made < keys) {
    std::vector<RegistryKey*> next;
    for (RegistryKey* parent : level)
      for (int i = 0; i < 10 && made < keys; ++i) next.push_back(&add(*parent));
    level = std::move(next);
  }
  return tree;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

int run(std::size_t keys, std::filesystem::path folder) {
  const std::filesystem::path file = folder / SandboxMachine::kRegistryFile;
  std::filesystem::create_directories(folder / "drives" / "C");
  MachineSettings::italian().write(folder / SandboxMachine::kSettingsFile);
  const std::string generated = RegFile::write(generate(keys));
  std::ofstream(file, std::ios::binary) << generated;

  auto start = std::chrono::steady_clock::now();
  RegistryTree tree;
  RegFile::read(generated, tree, file.string());
  const double read = seconds(start);
  start = std::chrono::steady_clock::now();
  const std::string written = RegFile::write(tree);
  const double write = seconds(start);

  start = std::chrono::steady_clock::now();
  auto machine = SandboxMachine::open(folder, "");
  const double open = seconds(start);
  Registry& registry = machine->platform().registry;
  RegKeyHandle key(registry);
  registry.openKey(regroot::LocalMachine, "SOFTWARE\\Bench", 0, regaccess::AllButDelete, key.out());
  start = std::chrono::steady_clock::now();
  const uint32_t result =
      registry.setValue(key.get(), "Cambiato", 0, regtype::Dword, std::vector<uint8_t>{1, 0, 0, 0});
  const double change = seconds(start);
  const std::size_t changedSize = readFile(file).size();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("keys                      %zu\n", keys);
  std::printf("registry file             %.1f MB\n", generated.size() / 1e6);
  std::printf("read (parse)              %.3f s  %.2f us/key\n", read, read * 1e6 / keys);
  std::printf("write (format)            %.3f s  %.2f us/key\n", write, write * 1e6 / keys);
  std::printf("written back identical    %s\n", written == generated ? "yes" : "NO");
  std::printf("machine opened (import)   %.3f s\n", open);
  std::printf("one change saved (export) %.3f s  %s, %.1f MB\n", change,
              result == 0 ? "saved" : "FAILED", changedSize / 1e6);
  std::printf("peak memory               %.0f MB\n", usage.ru_maxrss / 1024.0);
  return written == generated && result == 0 ? 0 : 1;
}

// Writes values one at a time as the installer's registry stage does (the key made and closed,
// opened again for the value), each change in the registry file when the call returns.
int writeValues(std::size_t values, const std::filesystem::path& folder) {
  auto machine = SandboxMachine::open(folder, "");
  Registry& registry = machine->platform().registry;
  bool written = true;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t n = 0; n < values; ++n) {
    const std::string key = "SOFTWARE\\Pacchetto\\Impostazioni " + std::to_string(n / 10);
    RegKeyHandle made(registry);
    registry.createKey(regroot::LocalMachine, key, 0, "", 0, 0x3F, made.out(), nullptr);
    made.close();
    RegKeyHandle opened(registry);
    written = registry.openKey(regroot::LocalMachine, key, 0, 0x3F, opened.out()) == 0 &&
              registry.setValue(
                  opened.get(), "Valore " + std::to_string(n), 0, regtype::Sz,
                  textData("C:\\Programmi\\Pacchetto\\file" + std::to_string(n) + ".dat")) == 0 &&
              written;
  }
  machine.reset();  // the clean close, which writes the file whole, counts too
  const double total = seconds(start);
  std::printf("values written one at a time  %zu  %.3f s  %.1f us/value  %s\n", values, total,
              total * 1e6 / values, written ? "saved" : "FAILED");
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t keys = 100000;
  std::size_t values = 0;
  std::filesystem::path folder;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) {
      keys = std::stoul(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--values") == 0) {
      values = std::stoul(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--folder") == 0) {
      folder = argv[i + 1];
    } else {
      std::cerr << "usage: registry_bench [--keys N | --values N] [--folder DIR]\n";
      return 64;
    }
  }
  const bool temporary = folder.empty();
  if (temporary) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vlq-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    folder = pattern;
  }
  int code = 1;
  try {
    code = values > 0 ? writeValues(values, folder / "machine") : run(keys, folder / "machine");
  } catch (const std::exception& e) {
    std::cerr << "registry_bench: " << e.what() << '\n';
  }
  if (temporary) std::filesystem::remove_all(folder);
  return code;
}
