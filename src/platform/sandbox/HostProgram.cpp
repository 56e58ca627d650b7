/*
 * Starts a host program and blocks until it ends, turning its end into one number. The child's
 * environment and argument list are first built as strings, then as null-terminated arrays of
 * pointers into them for posix_spawnp. Redirection is prepared only when an output file is given.
 */
#include "platform/sandbox/HostProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/Errors.h"

extern char** environ;

namespace vlq::sandbox {

namespace {

// The file actions of a run with output: /dev/null in, output and errors appended to the file.
class OutputActions {
 public:
  explicit OutputActions(const std::filesystem::path& output) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Actions run in the order they were added, so standard output is already the file when errors
    // are joined to it.
    posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
  }
  ~OutputActions() { posix_spawn_file_actions_destroy(&actions_); }
  // The destructor destroys the actions, so a copy would destroy them a second time.
  OutputActions(const OutputActions&) = delete;
  OutputActions& operator=(const OutputActions&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

int runHostProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& variables, const std::filesystem::path& output) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its equals sign, so that a variable "PATH=/x" replaces the entry "PATH=..."
    // but leaves "PATHEXT=..." alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& variable : variables) replaced = replaced || variable.starts_with(name);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), variables.begin(), variables.end());
  std::vector<char*> envp;
  // The pointers lead into the strings of env, which must not grow or change from here until the
  // program is started.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string path = program.string();
  std::vector<std::string> args{path};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::optional<OutputActions> actions;
  if (!output.empty()) actions.emplace(output);
  pid_t child = 0;
  if (::posix_spawnp(&child, path.c_str(), actions ? actions->get() : nullptr, nullptr, argv.data(),
                     envp.data()) != 0)
    throw Error("cannot start " + path);
  int status = 0;
  ::waitpid(child, &status, 0);
  // An exit code passes through as it is; a program killed by signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vlq::sandbox
