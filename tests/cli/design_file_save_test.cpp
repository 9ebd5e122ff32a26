// psr-calc --save-design when things go wrong: a full disk, a write that the
// system refuses, a kill in the middle, two writers at once, a symbolic link.
// Whatever happens, the file holds the old design or the whole new one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "calc_process.hpp"
#include "temp_dir.hpp"

namespace psr::cli {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in the folder, sorted: a save leaves no temporary behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class DesignSave : public TempDirTest {
 protected:
  // psr-calc saving the design that the words give into path.
  static CalcRun Save(const std::string& path, std::vector<std::string> words, const CalcLimits& limits = {}) {
    words.insert(words.begin(), {"--decimal-separator=.", "--save-design=" + path});
    return RunCalc(words, CalcStdin{}, CalcInput::Text, CalcOutput::File, limits);
  }

  // The file that the words give, saved undisturbed elsewhere.
  std::string Expected(const std::string& name, const std::vector<std::string>& words) {
    const CalcRun run = Save(Path(name), words);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadBytes(Path(name));
  }
};

const std::vector<std::string> kOld = {"Vo=5", "design"};
const std::vector<std::string> kNew = {"Vo=12", "Io=1", "design", "snap"};

// A write the system refuses part way (the file-size limit: EFBIG) leaves
// the old file as it was, no temporary, and exit status 1 with the reason.
TEST_F(DesignSave, RefusedWriteKeepsTheOldFile) {
  const std::string old = Expected("design.json", kOld);
  const CalcRun run = Save(Path("design.json"), kNew, {std::chrono::milliseconds(60'000), 1000});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("design file '" + Path("design.json") + "': cannot be written: File too large"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(Path("design.json")), old);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"design.json"});
}

// Runs body in a child process in mount and user namespaces of its own, with
// a file system of the given size mounted at folder; returns what body
// returns, or "skip: why" when this machine cannot make the namespaces.
std::string InSmallFileSystem(const fs::path& folder, std::size_t bytes, const std::function<std::string()>& body) {
  int ends[2];
  if (pipe(ends) != 0) return "skip: no pipe";
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    auto tell = [&](const std::string& text) {
      if (write(ends[1], text.data(), text.size()) < 0) _exit(1);
      _exit(0);
    };
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) tell(std::string("skip: unshare: ") + strerror(errno));
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    const std::string size = "size=" + std::to_string(bytes);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
      tell(std::string("skip: mount: ") + strerror(errno));
    }
    tell(body());
  }
  close(ends[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return said;
}

// On a file system with no room left, the save fails with the system's
// reason and the old file stays; with room again, the same save succeeds.
TEST_F(DesignSave, FullFileSystemKeepsTheOldFile) {
  const std::string expected_new = Expected("new.json", kNew);
  const fs::path disk = dir_ / "disk";
  fs::create_directory(disk);
  const std::string target = (disk / "design.json").string();
  const std::string said = InSmallFileSystem(disk, 64 * 1024, [&] {
    nlohmann::json result;
    const CalcRun old_run = Save(target, kOld);
    result["old_status"] = old_run.status;
    const std::string old = ReadBytes(target);
    {
      // Fill what is left, a page at a time.
      std::ofstream filler(disk / "filler", std::ios::binary);
      const std::string page(4096, 'x');
      while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {
      }
    }
    const CalcRun full = Save(target, kNew);
    result["full_status"] = full.status;
    result["full_err"] = full.err;
    result["old_kept"] = ReadBytes(target) == old && !old.empty();
    result["names_when_full"] = Names(disk);
    fs::remove(disk / "filler");
    const CalcRun again = Save(target, kNew);
    result["again_status"] = again.status;
    result["again"] = ReadBytes(target);
    result["names"] = Names(disk);
    return result.dump();
  });
  if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << "no small file system can be mounted here: " << said;
  const nlohmann::json result = nlohmann::json::parse(said);
  EXPECT_EQ(result["old_status"], 0);
  EXPECT_EQ(result["full_status"], 1);
  EXPECT_NE(result["full_err"].get<std::string>().find("cannot be written: No space left on device"), std::string::npos)
      << result["full_err"];
  EXPECT_TRUE(result["old_kept"].get<bool>());
  EXPECT_EQ(result["names_when_full"], nlohmann::json({"design.json", "filler"}));
  EXPECT_EQ(result["again_status"], 0);
  EXPECT_EQ(result["again"], expected_new);
  EXPECT_EQ(result["names"], nlohmann::json({"design.json"}));
}

// Killed at any moment of a long save, the file holds the old design or the
// whole new one. The design carries a text of some megabytes, so that the
// write takes long enough to be cut; the kills spread over a whole run.
TEST_F(DesignSave, KillAtAnyMomentLeavesTheOldOrTheNewFile) {
  const std::string big = File("big.json", nlohmann::json({{"format", "psr-designer-design"},
                                                           {"version", 1},
                                                           {"fields", {{"Vo", std::string(8'000'000, '7')}}}})
                                               .dump());
  const std::vector<std::string> words = {"--max-file-bytes=20000000", "--design=" + big};
  const auto started = std::chrono::steady_clock::now();
  const std::string expected_new = Expected("new.json", words);
  const auto whole_run =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  const std::string old = Expected("design.json", kOld);
  constexpr int kRounds = 12;
  int killed = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::chrono::milliseconds at{1 + whole_run.count() * round / kRounds};
    const CalcRun run = Save(Path("design.json"), words, {at, 0});
    killed += run.killed ? 1 : 0;
    const std::string now = ReadBytes(Path("design.json"));
    EXPECT_TRUE(now == old || now == expected_new)
        << "killed after " << at.count() << " ms: " << now.size() << " bytes";
    if (now == expected_new) Save(Path("design.json"), kOld);  // the old design again for the next round
  }
  EXPECT_GT(killed, 0) << "no run was cut short; the whole run took " << whole_run.count() << " ms";
}

// A temporary that a killed save left beside the file goes at the next save
// of that file; one that a writer still holds locked, one of another file,
// and a brand-new one stay.
TEST_F(DesignSave, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const std::string old = Expected("design.json", kOld);
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Left {
    std::string name;
    bool old_enough;
    bool locked;
    bool stays;
  } left[] = {
      {".design.json.Ab12Cd", true, false, false},  {".design.json.Ef34Gh", true, true, true},
      {".other.json.Ij56Kl", true, false, true},    {".design.json.Mn78Op", false, false, true},
      {".design.json.toolong7", true, false, true},
  };
  std::vector<int> locks;
  for (const Left& l : left) {
    File(l.name, "{\"format\": \"cut short");
    if (l.old_enough) fs::last_write_time(dir_ / l.name, an_hour_ago);
    if (l.locked) {
      const int fd = ::open(Path(l.name).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      locks.push_back(fd);
    }
  }
  const CalcRun run = Save(Path("design.json"), kNew);
  EXPECT_EQ(run.status, 0) << run.err;
  for (const Left& l : left) EXPECT_EQ(fs::exists(dir_ / l.name), l.stays) << l.name;
  for (const int fd : locks) ::close(fd);
  EXPECT_NE(ReadBytes(Path("design.json")), old);
}

// Two processes saving to one file at once: afterwards it is always one of
// the two designs, whole.
TEST_F(DesignSave, TwoWritersAtOnceLeaveOneWholeDesign) {
  const std::string first = Expected("first.json", kOld);
  const std::string second = Expected("second.json", kNew);
  int firsts = 0;
  for (int round = 0; round < 40; ++round) {
    auto a = std::async(std::launch::async, [&] { return Save(Path("design.json"), kOld); });
    auto b = std::async(std::launch::async, [&] { return Save(Path("design.json"), kNew); });
    EXPECT_EQ(a.get().status, 0);
    EXPECT_EQ(b.get().status, 0);
    const std::string now = ReadBytes(Path("design.json"));
    ASSERT_TRUE(now == first || now == second) << "round " << round << ": " << now;
    firsts += now == first ? 1 : 0;
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"design.json", "first.json", "second.json"}));
  RecordProperty("rounds_won_by_the_first_writer", firsts);
}

// A symbolic link stays a link, and the file it names gets the design with
// its permission bits; a link to no file yet makes that file.
TEST_F(DesignSave, LinksAreFollowedAndPermissionsKept) {
  const std::string expected = Expected("expected.json", kNew);
  fs::create_directory(dir_ / "real");
  File("real/design.json", "old");
  fs::permissions(dir_ / "real/design.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/design.json", dir_ / "link.json");
  fs::create_symlink("link.json", dir_ / "chain.json");
  fs::create_symlink("real/later.json", dir_ / "dangling.json");
  for (const char* link : {"link.json", "chain.json"}) {
    SCOPED_TRACE(link);
    const CalcRun run = Save(Path(link), kNew);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / link));
    EXPECT_EQ(ReadBytes(dir_ / "real/design.json"), expected);
    EXPECT_EQ(fs::status(dir_ / "real/design.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  EXPECT_EQ(Save(Path("dangling.json"), kNew).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.json"));
  EXPECT_EQ(ReadBytes(dir_ / "real/later.json"), expected);
  EXPECT_EQ(Names(dir_ / "real"), (std::vector<std::string>{"design.json", "later.json"}));
}

// What cannot be replaced: a folder is refused, a missing folder too, both
// with exit status 1; a device is written in place.
TEST_F(DesignSave, FoldersAreRefusedAndDevicesWrittenInPlace) {
  fs::create_directory(dir_ / "folder");
  const struct {
    std::string path;
    int status;
    std::string says;
  } cases[] = {
      {Path("folder"), 1, "cannot be written: Is a directory"},
      {Path("no-folder/d.json"), 1, "cannot be written: No such file or directory"},
      {"/dev/null", 0, ""},
  };
  for (const auto& c : cases) {
    const CalcRun run = Save(c.path, kOld);
    EXPECT_EQ(run.status, c.status) << c.path << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.path << ": " << run.err;
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

}  // namespace
}  // namespace psr::cli
