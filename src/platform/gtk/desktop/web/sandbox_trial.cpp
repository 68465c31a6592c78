/*
 * Runs bubblewrap once as a child, unsharing all namespaces around `true`, and turns the outcome
 * into a one-sentence blocker. The constructor checks both helpers and spawns the child, keeping
 * its pid and the read end of a pipe that carries its standard error. finish(), reached from
 * blocker() or the destructor, reads that text, reaps the child and judges its exit status.
 */
#include "platform/gtk/desktop/web/sandbox_trial.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace zorvik::gtk {

namespace {

// What bubblewrap prints on failure, reduced to its first line.
std::string firstLineOf(int fd) {
  std::string text;
  char buffer[512];
  // Stops at end of file, on an error other than EINTR, or once 4096 bytes or more are held.
  while (text.size() < 4096) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  // Without a newline, find() gives npos and the whole text is kept.
  return text.substr(0, text.find('\n'));
}

std::string missing(const std::string& path, const char* package) {
  return path + " is missing; installing " + package + " enables it";
}

}  // namespace

SandboxTrial::SandboxTrial(SandboxHelpers helpers) : helpers_(std::move(helpers)) {
  if (access(helpers_.bubblewrap.c_str(), X_OK) != 0) {
    blocker_ = missing(helpers_.bubblewrap, "bubblewrap");
    return;
  }
  if (access(helpers_.dbusProxy.c_str(), X_OK) != 0) {
    blocker_ = missing(helpers_.dbusProxy, "xdg-dbus-proxy");
    return;
  }
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return;  // cannot ask: leave it to WebKit, as before
  // The namespaces WebKit's web process gets (user, pid, network, IPC, UTS, cgroup), around a
  // program that does nothing.
  const char* argv[] = {helpers_.bubblewrap.c_str(),
                        "--unshare-all",
                        "--die-with-parent",
                        "--ro-bind",
                        "/",
                        "/",
                        "true",
                        nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // dup2 clears close-on-exec on descriptor 2 only, so the child's standard error is the pipe
  // while both original ends close at exec.
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
  const int spawned =
      posix_spawn(&child_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Without closing the parent's write end, reading would never see end of file.
  close(pipe[1]);
  if (spawned != 0) {
    // Marks no child, so finish() does nothing; posix_spawn returns its error number rather than
    // setting errno.
    child_ = -1;
    close(pipe[0]);
    blocker_ = helpers_.bubblewrap + " cannot be run (" + std::strerror(spawned) + ")";
    return;
  }
  output_ = pipe[0];
}

SandboxTrial::~SandboxTrial() { finish(); }

const std::string& SandboxTrial::blocker() {
  finish();
  return blocker_;
}

void SandboxTrial::finish() {
  if (child_ < 0) return;
  // The pipe ends when bubblewrap and what it started have ended.
  const std::string said = firstLineOf(output_);
  close(output_);
  output_ = -1;
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  // A signal or a nonzero exit sets the blocker; for example, exit 1 with nothing printed reads
  // "(it failed)".
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  blocker_ = "bubblewrap cannot make its namespaces here (" +
             (said.empty() ? std::string("it failed") : said) +
             "); allowing unprivileged user namespaces (the sysctls "
             "kernel.unprivileged_userns_clone or user.max_user_namespaces, or the security "
             "module's rule for bwrap) enables it";
}

}  // namespace zorvik::gtk
