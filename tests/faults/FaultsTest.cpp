// The game itself on a misbehaving disk. Every case first saves "Keep" on a healthy disk, then
// meets one fault, then looks at the folder again on a healthy disk: "Keep" must still be there,
// whole and listed, and the player must have been told what happened (the script's expectations
// on the notices shown).
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/render/Png.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One game folder with its own XDG folders, run with the tests' settings that reach nowhere.
class GameFolder {
  public:
    explicit GameFolder(fs::path dataDir = {}) : data_(dataDir.empty() ? tmp_ / "data" : std::move(dataDir)) {
        for (const char* d : {"config", "share", "pictures"}) fs::create_directories(tmp_ / d);
    }
    const fs::path& data() const { return data_; }
    const fs::path& dir() const { return tmp_.path(); }

    // Runs the game with `args` (after the folder options); `env` adds variables, `fileLimit`
    // sets RLIMIT_FSIZE in bytes.
    GameRun run(std::vector<std::string> args, const std::map<std::string, std::string>& env = {},
                std::optional<rlim_t> fileLimit = std::nullopt) const {
        std::vector<std::string> argv = {TB_GAME, "--data-dir", data_.string(), "--settings",
                                         TB_OFFLINE_SETTINGS};
        argv.insert(argv.end(), args.begin(), args.end());
        const fs::path out = tmp_ / "out.txt", err = tmp_ / "err.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(tmp_.path().c_str()) != 0) ::_exit(120);
            ::setenv("XDG_CONFIG_HOME", (tmp_ / "config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (tmp_ / "share").c_str(), 1);
            ::setenv("XDG_PICTURES_DIR", (tmp_ / "pictures").c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
            if (fileLimit) {
                rlimit l{*fileLimit, *fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &l);
            }
            int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            std::vector<char*> cargv;
            for (auto& a : argv) cargv.push_back(a.data());
            cargv.push_back(nullptr);
            ::execv(cargv[0], cargv.data());
            ::_exit(121);
        }
        GameRun r;
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    GameRun script(const std::string& name, const std::map<std::string, std::string>& env = {},
                   std::optional<rlim_t> fileLimit = std::nullopt, std::string size = "1280x720") const {
        return run({"--headless", "--size", size, "--script", std::string(TB_FAULT_SCRIPTS) + "/" + name},
                   env, fileLimit);
    }
    std::string prefs() const { return run({"--prefs"}).out; }

    // The healthy first run every case starts from.
    void saveKeep(const std::string& size = "1280x720") const {
        GameRun r = script("save-keep.txt", {}, std::nullopt, size);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_NE(prefs().find("GirlPath1\tstring\tTailorbirdGirl1?Keep\n"), std::string::npos);
    }

    // On a healthy disk again: "Keep" is listed with its whole picture, nothing was moved aside,
    // and no record or picture of the failed "Lost" save is left in the folder.
    void expectKeepIntact() const {
        const std::string p = prefs();
        EXPECT_NE(p.find("GirlPath1\tstring\tTailorbirdGirl1?Keep\n"), std::string::npos) << p;
        EXPECT_NE(p.find("Girl1BackGColor\tstring\t"), std::string::npos) << p;
        EXPECT_EQ(p.find("?Lost"), std::string::npos) << p;
        auto bytes = tb::files::readAll(data_ / "TailorbirdGirl1?Keep");
        EXPECT_TRUE(bytes && tb::decodePng(*bytes)) << "the picture of Keep is not whole";
        for (const auto& e : fs::directory_iterator(data_)) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "moved aside: " << name;
            EXPECT_EQ(name.find("?Lost"), std::string::npos)
                << "picture of a save reported as failed: " << name;
        }
        // The counter never falls behind a listed record.
        const auto at = p.find("GirlNum\tint\t");
        ASSERT_NE(at, std::string::npos);
        const int counter = std::atoi(p.c_str() + at + 12);
        EXPECT_GE(counter, 1);
        EXPECT_EQ(p.find("GirlPath" + std::to_string(counter + 1) + "\t"), std::string::npos);
    }

  private:
    tb::test::TempFolder tmp_;
    fs::path data_;
};

std::map<std::string, std::string> shim(std::map<std::string, std::string> env) {
    env["LD_PRELOAD"] = TB_FAULT_SHIM;
    // A sanitizer build wants its runtime first; the shim only passes calls on to it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] =
        std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
    return env;
}

struct FaultCase {
    const char* name;
    std::map<std::string, std::string> env;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}
std::string caseName(const ::testing::TestParamInfo<FaultCase>& info) {
    std::string n;
    for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
}

// One failing operation during the second save: of the picture, or of the store's commits.
class FailingSave : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FailingSave, IsReportedAndLosesNothing) {
    GameFolder g;
    g.saveKeep();
    GameRun r = g.script("save-lost.txt", shim(GetParam().env));
    EXPECT_NE(r.err.find("fault-shim: failing"), std::string::npos) << "the fault never happened";
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    g.expectKeepIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingSave,
    ::testing::Values(
        FaultCase{"picture write, disk full",
                  {{"TB_FAULT_OP", "write"}, {"TB_FAULT_ERRNO", "ENOSPC"}, {"TB_FAULT_PATH", "?Lost"}}},
        FaultCase{"picture sync, I/O error",
                  {{"TB_FAULT_OP", "fsync"}, {"TB_FAULT_ERRNO", "EIO"}, {"TB_FAULT_PATH", "?Lost"}}},
        FaultCase{"picture rename, I/O error",
                  {{"TB_FAULT_OP", "rename"}, {"TB_FAULT_ERRNO", "EIO"}, {"TB_FAULT_PATH", "?Lost"}}},
        FaultCase{"picture create, disk full",
                  {{"TB_FAULT_OP", "open"}, {"TB_FAULT_ERRNO", "ENOSPC"}, {"TB_FAULT_PATH", "?Lost"}}},
        FaultCase{"store write, I/O error",
                  {{"TB_FAULT_OP", "write"},
                   {"TB_FAULT_ERRNO", "EIO"},
                   {"TB_FAULT_PATH", "prefs.sqlite"},
                   {"TB_FAULT_ARM", "arm-faults"}}},
        FaultCase{"store write, disk full",
                  {{"TB_FAULT_OP", "write"},
                   {"TB_FAULT_ERRNO", "ENOSPC"},
                   {"TB_FAULT_PATH", "prefs.sqlite"},
                   {"TB_FAULT_ARM", "arm-faults"}}},
        // The counter's commit goes through; the record's fails.
        FaultCase{"record sync, I/O error",
                  {{"TB_FAULT_OP", "fsync"},
                   {"TB_FAULT_ERRNO", "EIO"},
                   {"TB_FAULT_PATH", "prefs.sqlite"},
                   {"TB_FAULT_ARM", "arm-faults"},
                   {"TB_FAULT_AT", "2"}}},
        FaultCase{"store sync, I/O error",
                  {{"TB_FAULT_OP", "fsync"},
                   {"TB_FAULT_ERRNO", "EIO"},
                   {"TB_FAULT_PATH", "prefs.sqlite"},
                   {"TB_FAULT_ARM", "arm-faults"}}}),
    caseName);

// A delete from the gallery whose commit fails: told, and the record and its picture stay.
class FailingDelete : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FailingDelete, IsReportedAndKeepsThePicture) {
    GameFolder g;
    g.saveKeep();
    GameRun r = g.script("delete-fails.txt", shim(GetParam().env));
    EXPECT_NE(r.err.find("fault-shim: failing"), std::string::npos) << "the fault never happened";
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    g.expectKeepIntact();
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingDelete,
                         ::testing::Values(FaultCase{"store write, I/O error",
                                                     {{"TB_FAULT_OP", "write"},
                                                      {"TB_FAULT_ERRNO", "EIO"},
                                                      {"TB_FAULT_PATH", "prefs.sqlite"},
                                                      {"TB_FAULT_ARM", "arm-faults"}}},
                                           FaultCase{"store sync, disk full",
                                                     {{"TB_FAULT_OP", "fsync"},
                                                      {"TB_FAULT_ERRNO", "ENOSPC"},
                                                      {"TB_FAULT_PATH", "prefs.sqlite"},
                                                      {"TB_FAULT_ARM", "arm-faults"}}}),
                         caseName);

// The store's open and first write fail: the file is kept as it is, the game runs on what it
// could read and says that changes cannot be kept.
class StoreTroubleAtStart : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoreTroubleAtStart, KeepsTheFile) {
    GameFolder g;
    g.saveKeep();
    GameRun r = g.script("start-store-trouble.txt", shim(GetParam().env));
    EXPECT_NE(r.err.find("fault-shim: failing"), std::string::npos) << "the fault never happened";
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    g.expectKeepIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreTroubleAtStart,
    ::testing::Values(
        FaultCase{"open, I/O error once",
                  {{"TB_FAULT_OP", "open"},
                   {"TB_FAULT_ERRNO", "EIO"},
                   {"TB_FAULT_PATH", "prefs.sqlite"},
                   {"TB_FAULT_TIMES", "1"}}},
        FaultCase{
            "open, disk full",
            {{"TB_FAULT_OP", "open"}, {"TB_FAULT_ERRNO", "ENOSPC"}, {"TB_FAULT_PATH", "prefs.sqlite-"}}},
        FaultCase{
            "every write, disk full",
            {{"TB_FAULT_OP", "write"}, {"TB_FAULT_ERRNO", "ENOSPC"}, {"TB_FAULT_PATH", "prefs.sqlite"}}},
        FaultCase{"every write, I/O error",
                  {{"TB_FAULT_OP", "write"}, {"TB_FAULT_ERRNO", "EIO"}, {"TB_FAULT_PATH", "prefs.sqlite"}}}),
    caseName);

// The first run on a new folder whose store cannot even be created.
TEST(Faults, FirstRunWithoutAStoreSaysSo) {
    GameFolder g;
    GameRun r = g.script(
        "start-fresh-trouble.txt",
        shim({{"TB_FAULT_OP", "write"}, {"TB_FAULT_ERRNO", "ENOSPC"}, {"TB_FAULT_PATH", "prefs.sqlite"}}));
    EXPECT_NE(r.err.find("fault-shim: failing"), std::string::npos);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    g.saveKeep();  // and once the disk is fine, the game saves as ever
}

// A file size limit: the game used to die of SIGXFSZ at the first save.
TEST(Faults, FileSizeLimitFailsTheSaveNotTheGame) {
    GameFolder g;
    g.saveKeep();
    GameRun r = g.script("save-lost-unarmed.txt", {}, rlim_t(64 * 1024));
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    g.expectKeepIntact();
}

// Makes a folder unwritable for whoever runs the test; false when that cannot be done here.
bool makeReadOnly(const fs::path& dir, bool on) {
    if (::geteuid() != 0) {
        fs::permissions(dir, on ? fs::perms(0555) : fs::perms(0755));
    } else {
        // Root writes through permission bits; the immutable flag stops it.
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        if (!ok) return false;
    }
    return !on || ::access(dir.c_str(), W_OK) != 0;
}

TEST(Faults, ReadOnlyFolderCanBeLookedAt) {
    GameFolder g;
    g.saveKeep();
    if (!makeReadOnly(g.data(), true)) {
        makeReadOnly(g.data(), false);
        GTEST_SKIP() << "this machine gives no way to make a folder read-only for this user";
    }
    GameRun prefs = g.run({"--prefs"});
    GameRun look = g.script("look-read-only.txt");
    GameRun save = g.script("start-store-trouble.txt");
    makeReadOnly(g.data(), false);

    EXPECT_EQ(prefs.exitCode, 0) << prefs.err;
    EXPECT_NE(prefs.out.find("GirlPath1\tstring\tTailorbirdGirl1?Keep\n"), std::string::npos) << prefs.out;
    EXPECT_NE(prefs.err.find("is read-only"), std::string::npos) << prefs.err;
    EXPECT_EQ(prefs.err.find("already running"), std::string::npos) << prefs.err;
    EXPECT_EQ(look.exitCode, 0) << look.err;
    EXPECT_EQ(save.exitCode, 0) << save.err;
    g.expectKeepIntact();
}

// A real full disk: a small tmpfs, filled up after the first save.
TEST(Faults, FullTmpfsKeepsEverything) {
    tb::test::TempFolder mountPoint;
    if (::mount("tailorbird-faults", mountPoint.path().c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                     << "): the full-disk case is skipped";
    {
        GameFolder g(mountPoint.path() / "data");
        g.saveKeep("320x180");
        {
            // Fill what is left, byte by byte at the end.
            std::ofstream fill(mountPoint.path() / "fill", std::ios::binary);
            std::string block(65536, 'x');
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        {
            std::ofstream fill(mountPoint.path() / "fill2", std::ios::binary);
            while (fill.put('x')) {
            }
        }
        // The store cannot be written at all: the game says so and refuses to save.
        GameRun start = g.script("start-store-trouble.txt", {}, std::nullopt, "320x180");
        fs::remove(mountPoint.path() / "fill");
        fs::remove(mountPoint.path() / "fill2");
        EXPECT_EQ(start.exitCode, 0) << start.err.substr(start.err.size() > 3000 ? start.err.size() - 3000
                                                                                 : 0);
        g.expectKeepIntact();
    }
    ::umount2(mountPoint.path().c_str(), MNT_DETACH);
}

}  // namespace
