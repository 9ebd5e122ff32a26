#include "calc_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace psr::cli {
namespace {

// A private file without a name, gone when the last descriptor closes.
int UnnamedFile() {
  FILE* file = std::tmpfile();
  if (file == nullptr) throw std::runtime_error("tmpfile failed");
  const int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
  std::fclose(file);
  return fd;
}

void WriteAll(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("write to the input file failed");
    done += static_cast<std::size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

std::string ReadFile(int fd) {
  lseek(fd, 0, SEEK_SET);
  return ReadAll(fd);
}

// The piece repeated, in chunks of some 64 KiB.
void WriteRepeated(int fd, const std::string& piece, std::size_t times) {
  constexpr std::size_t kChunkBytes = 65536;
  const std::size_t per_chunk = piece.empty() ? 1 : std::max<std::size_t>(1, kChunkBytes / piece.size());
  std::string chunk;
  for (std::size_t k = 0; k < per_chunk; ++k) chunk += piece;
  for (; times >= per_chunk; times -= per_chunk) WriteAll(fd, chunk);
  for (; times > 0; --times) WriteAll(fd, piece);
}

int InputDescriptor(const CalcStdin& input, CalcInput from) {
  if (from == CalcInput::Directory) return open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int fd = UnnamedFile();
  WriteAll(fd, input.before);
  WriteRepeated(fd, input.piece, input.times);
  WriteAll(fd, input.after);
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

CalcRun RunCalc(const std::vector<std::string>& arguments, const CalcStdin& input, CalcInput from, CalcOutput to,
                const CalcLimits& limits) {
  const int in = InputDescriptor(input, from);
  const int err = UnnamedFile();
  int out = -1;
  int pipe_ends[2] = {-1, -1};
  switch (to) {
    case CalcOutput::File: out = UnnamedFile(); break;
    case CalcOutput::FullDisk: out = open("/dev/full", O_WRONLY | O_CLOEXEC); break;
    case CalcOutput::ClosedPipe:
    case CalcOutput::SlowNonBlocking:
      if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
      out = pipe_ends[1];
      if (to == CalcOutput::ClosedPipe) {
        close(pipe_ends[0]);
        pipe_ends[0] = -1;
      } else {
        fcntl(out, F_SETFL, fcntl(out, F_GETFL) | O_NONBLOCK);
      }
      break;
  }

  const int peak = UnnamedFile();
  std::vector<std::string> words{PSR_PEAK_MEMORY_RUNNER_PATH, PSR_CALC_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The test's own environment (a sanitizer's options included), in the C locale.
  std::string locale = "LC_ALL=C";
  std::vector<char*> environment{locale.data()};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::string_view(*variable).rfind("LC_ALL=", 0) != 0) environment.push_back(*variable);
  }
  environment.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // a group of its own, so that a kill reaches the runner's child too
    if (to == CalcOutput::ClosedPipe) signal(SIGPIPE, SIG_IGN);  // an ignored signal stays ignored across exec
    if (limits.file_size_bytes != 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit size{limits.file_size_bytes, limits.file_size_bytes};
      setrlimit(RLIMIT_FSIZE, &size);
    }
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    dup2(peak, 3);
    execve(argv[0], argv.data(), environment.data());
    _exit(127);
  }
  setpgid(child, child);  // as the child does itself: whichever comes first
  close(in);
  if (to != CalcOutput::File) close(out);

  CalcRun run;
  if (to == CalcOutput::SlowNonBlocking) {
    // The pipe fills up while nobody reads, and the writer meets EAGAIN.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.out = ReadAll(pipe_ends[0]);
    close(pipe_ends[0]);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + limits.kill_after;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline && !run.killed) {
      kill(-child, SIGKILL);
      run.killed = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  run.status = WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
  const std::string peak_text = ReadFile(peak);
  run.peak_kib = peak_text.empty() ? 0 : std::stol(peak_text);
  close(peak);
  if (to == CalcOutput::File) {
    run.out = ReadFile(out);
    close(out);
  }
  run.err = ReadFile(err);
  close(err);
  return run;
}

}  // namespace psr::cli
