// Runs a command and reports its peak resident memory, measured apart from
// the test that asks: a child's peak counts the memory it had when it was
// forked, so the command is forked from this small process rather than from
// the test itself.
// Usage: psr_peak_memory_runner COMMAND [ARGUMENT...]; the peak in KiB is
// written as a decimal number to file descriptor 3; the exit status is the
// command's (128 + the signal when a signal ended it).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

int main(int argc, char** argv) {
  constexpr int kReportFd = 3;
  if (argc < 2) return 125;
  fcntl(kReportFd, F_SETFD, FD_CLOEXEC);  // the command does not inherit the report
  // An ignored SIGPIPE or SIGXFSZ is ignored again, explicitly: under
  // user-mode emulation (qemu) the emulator's own handler stands in for it
  // and would fall back to the default when the command is started.
  for (int signal_number : {SIGPIPE, SIGXFSZ}) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) signal(signal_number, SIG_IGN);
  }
  const pid_t child = fork();
  if (child < 0) return 126;
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 126;
  }
  dprintf(kReportFd, "%ld", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
