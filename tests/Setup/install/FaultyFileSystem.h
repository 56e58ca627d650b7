#pragma once
// A file system that fails on demand: every call goes to the machine's own, after the test's
// fault has looked at it (and thrown, for the calls it picks). The lines written to a text file it
// created pass the fault too, as "writeLine" with the line.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Setup/install/InstallTestRun.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace vlq::test {

class FaultyFileSystem : public FileSystem {
 public:
  // fault(operation, path) runs before each call; operation is the method's name.
  using Fault = std::function<void(const std::string& operation, const std::string& path)>;
  FaultyFileSystem(FileSystem& inner, Fault fault) : inner_(inner), fault_(std::move(fault)) {}

  void createFolder(const std::string& path) override {
    fault_("createFolder", path);
    inner_.createFolder(path);
  }
  void removeFolder(const std::string& path) override {
    fault_("removeFolder", path);
    inner_.removeFolder(path);
  }
  std::uint64_t copyFile(const std::string& from, const std::string& to,
                         const CopyOptions& options = {}) override {
    fault_("copyFile", to);
    return inner_.copyFile(from, to, options);
  }
  // Each source in turn; an empty list as one empty path.
  void readAhead(std::vector<std::string> sources) override {
    if (sources.empty()) fault_("readAhead", "");
    for (const std::string& source : sources) fault_("readAhead", source);
    inner_.readAhead(std::move(sources));
  }
  void deleteFile(const std::string& path) override {
    fault_("deleteFile", path);
    inner_.deleteFile(path);
  }
  bool probeRead(const std::string& path) override {
    fault_("probeRead", path);
    return inner_.probeRead(path);
  }
  std::string readFile(const std::string& path) override {
    fault_("readFile", path);
    return inner_.readFile(path);
  }
  std::unique_ptr<TextFileReader> openTextFile(const std::string& path) override {
    fault_("openTextFile", path);
    return inner_.openTextFile(path);
  }
  std::unique_ptr<TextFileWriter> createTextFile(const std::string& path) override {
    fault_("createTextFile", path);
    return std::make_unique<Writer>(inner_.createTextFile(path), fault_);
  }
  std::vector<FolderEntry> findFiles(const std::string& pattern) override {
    fault_("findFiles", pattern);
    return inner_.findFiles(pattern);
  }
  uint32_t attributes(const std::string& path) override {
    fault_("attributes", path);
    return inner_.attributes(path);
  }
  void setAttributes(const std::string& path, uint32_t attributes) override {
    fault_("setAttributes", path);
    inner_.setAttributes(path, attributes);
  }
  std::string longPathName(const std::string& path) override {
    fault_("longPathName", path);
    return inner_.longPathName(path);
  }
  uint64_t fileLength(const std::string& path) override {
    fault_("fileLength", path);
    return inner_.fileLength(path);
  }
  LocalTime lastWriteTime(const std::string& path) override {
    fault_("lastWriteTime", path);
    return inner_.lastWriteTime(path);
  }
  bool isLink(const std::string& path) override {
    fault_("isLink", path);
    return inner_.isLink(path);
  }
  void moveFile(const std::string& from, const std::string& to) override {
    fault_("moveFile", to);
    inner_.moveFile(from, to);
  }
  std::vector<char> drives() override { return inner_.drives(); }
  bool driveReady(char letter) override { return inner_.driveReady(letter); }

 private:
  class Writer : public TextFileWriter {
   public:
    Writer(std::unique_ptr<TextFileWriter> inner, const Fault& fault)
        : inner_(std::move(inner)), fault_(fault) {}
    void writeLine(const std::string& line) override {
      fault_("writeLine", line);
      inner_->writeLine(line);
    }

   private:
    std::unique_ptr<TextFileWriter> inner_;
    const Fault& fault_;
  };

  FileSystem& inner_;
  Fault fault_;
};

// The machine of an install run with a file system that fails as fault says.
struct FaultyMachine {
  FaultyMachine(InstallTestRun& run, FaultyFileSystem::Fault fault)
      : files(run.machine().platform().fileSystem, std::move(fault)),
        platform{run.machine().platform().registry, files, run.machine().platform().system,
                 run.machine().platform().shell} {
    run.usePlatform(platform);
  }
  FaultyFileSystem files;
  Platform platform;
};

}  // namespace vlq::test
