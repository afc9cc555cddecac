// The faults found by attacking the kept game's record, one case each: every
// run keeps its record in a real folder, in a child process of its own (so a
// limit, a lock or a death touches only that run), and the case looks at the
// folder, the one line on the standard error and the notices afterwards.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "comforts/continue_game.h"
#include "host/game_record.h"
#include "host/stop_signals.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "state/game_state.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_backend.h"

namespace skel {
namespace {

namespace fs = std::filesystem;

// Handed to the record layer by the setup run and by the run under test alike, so both present the
// same version.
const std::string kVersion = "9.9.9";
const std::string kRight{keys::kRight};
const std::string kLeft{keys::kLeft};
const std::string kGoodData = SKEL_BINARY_DIR "/data";

// Notes every notice, and the prompt of the first wait.
// The run owns its backend and ends it before playKept reads the notices, so
// they are kept in a list that outlives it.
class NoticeBackend final : public testing::FakeBackend {
  public:
    explicit NoticeBackend(std::vector<std::string>& notices) : notices_(notices) {}
    void notice(const std::string& text) override { notices_.push_back(text); }

  private:
    std::vector<std::string>& notices_;
};

// A file that cannot be opened reads as the empty string, so a missing file and an empty one look
// alike here; a check that must tell them apart asks fs::exists or tests for emptiness first.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so a child
// forked afterwards finds the whole text.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// What a child run left to look at.
struct Outcome {
    // -1 is no status a child can give, so an outcome returned before the fork fails a check for 0
    // or 1.
    int status = -1;      // the exit status, or 128 + the signal that ended it
    std::string errors;   // its standard error
    std::string notices;  // one a line, then "first prompt NAME"
    Prompt firstPrompt = Prompt::None;
};

// Runs the body in a child process with its standard error in a pipe (no
// file-size limit reaches it); the body's return is the child's exit
// status, and what it writes to the notes file comes back as the outcome's
// notices.
Outcome inChild(const fs::path& work, const std::function<int(std::ostream& notes)>& body) {
    // The notes lie beside the state folder, not in it, so they do not show up when a check lists
    // that folder.
    const fs::path notes = work / "child.notes";
    int errors[2];
    // The two ends close on exec, but the copy dup2 makes does not carry the flag: a child that
    // becomes another program keeps its standard error and no stray end of the pipe.
    if (pipe2(errors, O_CLOEXEC) != 0) return {};
    // Unwritten stdio text would be copied into the child by the fork and could then be printed
    // twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(errors[1], STDERR_FILENO);
        std::ofstream out(notes);
        // A body that replaces the process by exec does not come back here, and the notes file
        // then stays empty.
        int status = body(out);
        // _exit runs no destructors and flushes no streams, so the notes must be closed by hand.
        // It also keeps the child from running the exit handlers it inherited from the test
        // program.
        out.close();
        _exit(status);
    }
    // While the parent holds a write end itself, read cannot report the end of the pipe, and the
    // loop below would wait forever.
    close(errors[1]);
    Outcome outcome;
    char buffer[4096];
    // The pipe is drained before waitpid: a child that writes more than the pipe holds would
    // block, and a parent already waiting for it would never empty the pipe. The end comes when
    // the last copy of the write end is closed, a grandchild's copy included.
    for (ssize_t got = 0; (got = read(errors[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        outcome.errors.append(buffer, static_cast<std::size_t>(got));
    }
    close(errors[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    // A normal exit gives its own status; a child killed by signal 9 gives 128 + 9 = 137, as a
    // shell reports it.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    outcome.notices = readText(notes);
    return outcome;
}

// One run in a window as the game sees it, keeping its record in the folder:
// a key at each wait until they run out, then the window is closed.
int playKept(const fs::path& folder, const std::vector<std::string>& keys, std::ostream& notes,
             const std::string& dataDir = kGoodData) {
    std::vector<std::string> notices;
    auto backend = std::make_unique<NoticeBackend>(notices);
    for (const std::string& key : keys) backend->bursts.push_back({key});
    // The backend is moved into the run below, but the object stays where it is, so this reference
    // holds for as long as the run keeps the backend.
    NoticeBackend& fake = *backend;
    Prompt first = Prompt::None;
    fake.onWait = [&](KeySink& sink) {
        // The prompt at the first wait tells a fresh start, which shows the menu, from a continued
        // game. It stays None if the run ends before it waits at all.
        if (fake.waits == 1) first = machine().prompt();
        if (fake.bursts.empty()) sink.quitRequested();
    };
    Machine::Options options;
    // 12 * 3600 = 43200 seconds, noon, whatever the time of day the test runs at.
    options.startSecondOfDay = 12 * 3600;
    options.dataDir = dataDir;
    // A forked process inherits the memory of its parent, so the state is reset before the run
    // begins.
    resetGameState();
    // The store is owned here and lent to the run as a plain pointer, so it has to live until
    // runKeptGame has returned.
    std::unique_ptr<RecordStore> store = makeFileRecordStore(folder.string());
    int status = runKeptGame(std::move(backend), options,
                             KeepOptions{.store = store.get(), .version = kVersion}, runGame);
    // Written after the run is over, so a run that is killed leaves no notices behind.
    for (const std::string& text : notices) notes << text << "\n";
    notes << "first prompt " << promptName(first) << "\n";
    return status;
}

// The folder's names, sorted, the lock file left out.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // With an error code, a folder that is missing or is really a file gives an empty list instead
    // of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename() != "game.lock") names.push_back(entry.path().filename());
    }
    // A directory is listed in no set order; sorting lets a check compare the whole list with an
    // expected one.
    std::sort(names.begin(), names.end());
    return names;
}

// Picks out the set-aside names that carry a time. The prefix has no capital letters, so a T and a
// Z must come from what follows it: "game.record.bad-2" has the prefix but neither letter and is
// left out, and "game.record.bad" lacks the final dash.
std::vector<std::string> asideNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : namesIn(folder)) {
        if (name.starts_with("game.record.bad-") && name.find('T') != std::string::npos &&
            name.find('Z') != std::string::npos)
            names.push_back(name);
    }
    return names;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Counts line ends, so a last line without one is not counted; a count of 1 on the standard error
// means one finished line.
long lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Fills every free descriptor below the highest one in use and caps the
// process there, so that the next open fails with EMFILE.
void useUpDescriptors() {
    int highest = 2;
    // The listing has a descriptor of its own, which appears in it and is free again once the loop
    // ends; the opens below fill that gap too.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    // open gives the lowest free number, so the gaps fill from below. With 0, 1, 2, 3 and 5 in use
    // and 5 the highest, the first open gives 4 and the next gives 6, which ends the loop. The
    // descriptors are kept open on purpose: closing them would free the gaps again.
    for (int fd = open("/dev/null", O_RDONLY); fd >= 0 && fd < highest;
         fd = open("/dev/null", O_RDONLY)) {
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The limit is one more than the highest number allowed: highest 5 gives 6, so 0 to 5 are
    // allowed and taken. A descriptor already open above the limit stays open, and the hard limit
    // is left as it was.
    limit.rlim_cur = static_cast<rlim_t>(highest + 1);
    setrlimit(RLIMIT_NOFILE, &limit);
}

struct Fixture;

// Becomes the headless game under a file-size limit (SIGXFSZ as the shell
// leaves it), playing a few keys with the given outputs.
void runGameUnderFileLimit(const Fixture& f, rlim_t bytes, std::vector<std::string> outputs);

// Names in the folder that start with a dot: an output's temporaries.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The iterator does not report "." and ".." themselves, so an ordinary folder gives an
        // empty list.
        if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path());
    }
    return names;
}

struct Fixture {
    // The case's own temporary folder. The state folder lies inside it, while notes, traces and
    // screen texts go beside that one, so a listing of the state folder shows what the record's
    // keeping left there.
    fs::path work;
    fs::path folder;
    std::string good;  // a kept game in progress: "2", Right
};

// One fault in three steps: before and check run in the test process, run in a forked child. What
// run changes in memory, the Fixture included, is lost with the child; check learns of it through
// the files, the exit status, the standard error and the notes. before may be null when the good
// record is all the case needs.
struct FaultCase {
    std::string name;
    // Puts the folder as the fault finds it (the good record is already in it).
    std::function<void(Fixture&)> before;
    // The run under test, in its own process.
    std::function<int(Fixture&, std::ostream& notes)> run;
    std::function<void(Fixture&, const Outcome&)> check;
    // The sanitizers' runtime opens a pipe of its own to check an object's
    // type, so with no descriptor left it reports a fault the game never had.
    bool needsFreeDescriptors = false;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test stands in an #if of its own because a compiler without __has_feature could not
// parse the call, even behind a defined() in the same condition.
#define SKEL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SKEL_SANITIZED)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// gtest finds this by the namespace of FaultCase, so it must stay in the same one; without it a
// failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns only when the folder cannot be entered or the program cannot be started. A caller
// therefore follows it with a status the game is not expected to give.
void runGameUnderFileLimit(const Fixture& f, rlim_t bytes, std::vector<std::string> outputs) {
    std::vector<std::string> args = {SKEL_BINARY_DIR "/skelvandrium", "--headless", "--keys",
                                     "2 Right Right d Left Left Enter"};
    args.insert(args.end(), outputs.begin(), outputs.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers lead into the strings of args, so args must not change from here until execv.
    // The list ends with a null pointer, as execv requires.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // An ignored signal would stay ignored across exec. With the default action restored, passing
    // the limit kills a program that does nothing about the signal, and the case would see 128
    // plus its number instead of the expected 1.
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit holds for each file by itself, not for their sum, and it survives the exec. The
    // hard limit is kept.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Files written under a relative name then land in the case's folder, which TearDown removes.
    if (chdir(f.work.c_str()) != 0) return;
    execv(argv[0], argv.data());
}

// Gives each case a fresh folder with a genuine record in it, made by a real run. The games run in
// children, so the test process itself holds no lock on the record and carries no game state from
// one case to the next.
class KeptGameFault : public ::testing::TestWithParam<FaultCase> {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be an array that can be
        // changed, not a pointer to a literal.
        char name[] = "/tmp/kept-game-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        fixture_.work = name;
        fixture_.folder = fixture_.work / "state";
        // Closing the window after these two keys leaves a game in progress in the record. The
        // state folder does not exist yet; the run makes it.
        Outcome made = inChild(fixture_.work, [&](std::ostream& notes) {
            return playKept(fixture_.folder, {"2", kRight}, notes);
        });
        ASSERT_EQ(made.status, 0) << made.errors;
        fixture_.good = readText(fixture_.folder / "game.record");
        // A missing record reads as empty, so with an empty good copy a later comparison would
        // pass even though the record was gone.
        ASSERT_FALSE(fixture_.good.empty());
    }
    void TearDown() override {
        std::error_code error;
        // The owner's rights are put back first, since a folder without them could not be emptied.
        // Errors go into the code, so cleaning up does not throw.
        fs::permissions(fixture_.work, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(fixture_.work, error);
    }
    Fixture fixture_;
};

TEST_P(KeptGameFault, EndsWithNothingLostAndTheRunSaysWhatBecameOfIt) {
    const FaultCase& c = GetParam();
    if (kSanitized && c.needsFreeDescriptors)
        GTEST_SKIP() << "the sanitizers need descriptors of their own; the plain build runs it";
    if (c.before) c.before(fixture_);
    Outcome outcome =
        inChild(fixture_.work, [&](std::ostream& notes) { return c.run(fixture_, notes); });
    c.check(fixture_, outcome);
}

// A record the game cannot continue (cut inside its keys).
std::string cutShort(const std::string& good) {
    // The newline and "keys" are five characters, so the cut falls two characters after the word:
    // found at 100, the text keeps its first 107 characters.
    return good.substr(0, good.find("\nkeys") + 7);
}

// No "2" comes first, unlike the runs that start at the menu: these keys are meant for the game
// the record continues.
int playOn(Fixture& f, std::ostream& notes) {
    return playKept(f.folder, {kRight, kRight, "d"}, notes);
}

// Compares the record byte for byte, so a run that wrote a newer game over it fails as surely as
// one that removed it.
void expectGoodRecordInPlace(const Fixture& f, const Outcome& outcome) {
    EXPECT_EQ(readText(f.folder / "game.record"), f.good) << outcome.errors;
    EXPECT_TRUE(asideNames(f.folder).empty()) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KeptGameFault,
    ::testing::Values(
        FaultCase{"a start that cannot load its data file leaves the record alone", nullptr,
                  [](Fixture& f, std::ostream& notes) {
                      return playKept(f.folder, {kLeft}, notes, "/nonexistent");
                  },
                  [](Fixture& f, const Outcome& outcome) {
                      EXPECT_EQ(outcome.status, 1);
                      expectGoodRecordInPlace(f, outcome);
                      EXPECT_FALSE(has(outcome.errors, "set aside")) << outcome.errors;
                  }},
        FaultCase{"a second window plays a game of its own, not kept", nullptr,
                  [](Fixture& f, std::ostream& notes) {
                      // The first window, still open, holds the record.
                      std::unique_ptr<RecordStore> first = makeFileRecordStore(f.folder.string());
                      std::string why;
                      // The claim is held until this body returns, that is, past the wait for the
                      // second process. 99 marks a case that could not be set up, apart from the 0
                      // the check expects.
                      if (first->claim(why) != RecordStore::Claim::Owned) return 99;
                      pid_t second = fork();
                      if (second == 0) {
                          int status = playKept(f.folder, {"2", kLeft, kLeft, "q", "y"}, notes);
                          // _exit would drop what the stream still buffers. It is needed all the
                          // same: returning would take this grandchild back into inChild's code
                          // and destroy its copy of the first window's store.
                          notes.flush();
                          _exit(status);
                      }
                      int raw = 0;
                      waitpid(second, &raw, 0);
                      // Passes the second window's end on in inChild's own form, so a death by
                      // signal 9 arrives as 137 there too.
                      return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                  },
                  [](Fixture& f, const Outcome& outcome) {
                      EXPECT_EQ(outcome.status, 0);
                      expectGoodRecordInPlace(f, outcome);
                      EXPECT_TRUE(has(outcome.notices, kElsewhereNotice)) << outcome.notices;
                      // The menu at the first wait shows that the second window did not take up
                      // the kept game.
                      EXPECT_TRUE(has(outcome.notices, "first prompt menu")) << outcome.notices;
                      EXPECT_TRUE(has(outcome.errors, "is open in another window"))
                          << outcome.errors;
                      EXPECT_EQ(lines(outcome.errors), 1) << outcome.errors;
                  }},
        FaultCase{"a read error (no descriptor left) leaves the record in place", nullptr,
                  [](Fixture& f, std::ostream& notes) {
                      // Called when the pipe and the notes file are already open, so errors and
                      // notes can still be written, and before the store needs a descriptor. The
                      // lowered limit ends with the child.
                      useUpDescriptors();
                      return playKept(f.folder, {kLeft}, notes);
                  },
                  [](Fixture& f, const Outcome& outcome) {
                      expectGoodRecordInPlace(f, outcome);
                      // The system's own text for EMFILE, which shows that the run met the
                      // intended error and not another one.
                      EXPECT_TRUE(has(outcome.errors, "Too many open files")) << outcome.errors;
                      EXPECT_FALSE(has(outcome.errors, "set aside as")) << outcome.errors;
                      // Whether the lock or the record could not be opened,
                      // the line says the record stays.
                      EXPECT_TRUE(has(outcome.errors, "stays as")) << outcome.errors;
                  },
                  true},
        FaultCase{
            "a folder in the record's place is left alone and said",
            [](Fixture& f) {
                // The file has to go first: a folder cannot be created under a name that is taken.
                fs::remove(f.folder / "game.record");
                fs::create_directory(f.folder / "game.record");
            },
            [](Fixture& f, std::ostream& notes) {
                return playKept(f.folder, {"2", kRight}, notes);
            },
            [](Fixture& f, const Outcome& outcome) {
                EXPECT_EQ(outcome.status, 0);
                EXPECT_TRUE(fs::is_directory(f.folder / "game.record"));
                EXPECT_TRUE(asideNames(f.folder).empty());
                EXPECT_TRUE(has(outcome.errors, "cannot be read (not a regular file); it stays as"))
                    << outcome.errors;
                EXPECT_TRUE(has(outcome.notices, kUnreadNotice)) << outcome.notices;
            }},
        FaultCase{
            "set-aside names never run out and never replace one another",
            [](Fixture& f) {
                // A record cut like this cannot be continued, which forces the run to look for a
                // set-aside name.
                writeText(f.folder / "game.record", cutShort(f.good));
                for (int n = 1; n < 1000; ++n) {
                    // The first name has no number: n = 1 gives "game.record.bad", n = 2
                    // "game.record.bad-2", and the last is "game.record.bad-999".
                    std::string name = "game.record.bad" + (n == 1 ? "" : "-" + std::to_string(n));
                    writeText(f.folder / name, "old " + std::to_string(n));
                }
                // Today's names taken too, for this second and the next.
                const long long now = static_cast<long long>(std::time(nullptr));
                // The clock may tick between this step and the run, so the first name is taken for
                // both seconds and the run has to find another in either.
                for (long long second : {now, now + 1}) {
                    writeText(asideName((f.folder / "game.record").string(), second, 1), "earlier");
                }
            },
            [](Fixture& f, std::ostream& notes) { return playKept(f.folder, {"2"}, notes); },
            [](Fixture& f, const Outcome& outcome) {
                EXPECT_EQ(outcome.status, 0);
                for (int n = 1; n < 1000; ++n) {
                    std::string name = "game.record.bad" + (n == 1 ? "" : "-" + std::to_string(n));
                    EXPECT_EQ(readText(f.folder / name), "old " + std::to_string(n));
                }
                std::vector<std::string> asides = asideNames(f.folder);
                // Two files written as "earlier" and the one the run moved; the 999 numbered ones
                // have neither T nor Z in their names and are not counted.
                ASSERT_EQ(asides.size(), 3u) << outcome.errors;
                int moved = 0;
                for (const std::string& name : asides) {
                    std::string text = readText(f.folder / name);
                    // The chosen name is not known beforehand, so the moved record is recognised
                    // by its text, and the message must then give exactly that path.
                    if (text == cutShort(f.good)) {
                        ++moved;
                        EXPECT_TRUE(
                            has(outcome.errors, "set aside as " + (f.folder / name).string()))
                            << outcome.errors;
                    } else {
                        EXPECT_EQ(text, "earlier");
                    }
                }
                EXPECT_EQ(moved, 1);
                // The unusable record was moved away, so a file here is the one the new game has
                // kept.
                EXPECT_TRUE(fs::exists(f.folder / "game.record"));
                EXPECT_FALSE(has(outcome.errors, "dropped"));
            }},
        FaultCase{"a state folder that is a file: nothing was dropped, and the message says so",
                  [](Fixture& f) {
                      // The folder must be gone before a file can take its name.
                      fs::remove_all(f.folder);
                      writeText(f.folder, "not a folder");
                  },
                  [](Fixture& f, std::ostream& notes) {
                      return playKept(f.folder, {"2", kRight}, notes);
                  },
                  [](Fixture& f, const Outcome& outcome) {
                      // The game is played to its normal end even though it cannot be kept.
                      EXPECT_EQ(outcome.status, 0);
                      EXPECT_EQ(readText(f.folder), "not a folder");
                      EXPECT_FALSE(has(outcome.errors, "dropped")) << outcome.errors;
                      EXPECT_TRUE(has(outcome.errors, "cannot keep the game for the next start: " +
                                                          f.folder.string()))
                          << outcome.errors;
                      EXPECT_EQ(lines(outcome.errors), 1) << outcome.errors;
                      EXPECT_TRUE(has(outcome.notices, kNotKeptNotice)) << outcome.notices;
                  }},
        FaultCase{"a record set aside is told in a notice",
                  [](Fixture& f) { writeText(f.folder / "game.record", cutShort(f.good)); },
                  [](Fixture& f, std::ostream& notes) { return playKept(f.folder, {"2"}, notes); },
                  [](Fixture& f, const Outcome& outcome) {
                      EXPECT_EQ(outcome.status, 0);
                      EXPECT_EQ(asideNames(f.folder).size(), 1u);
                      EXPECT_TRUE(has(outcome.notices, kSetAsideNotice)) << outcome.notices;
                      EXPECT_EQ(lines(outcome.errors), 1) << outcome.errors;
                  }},
        FaultCase{"a continued game is announced", nullptr, playOn,
                  [](Fixture&, const Outcome& outcome) {
                      EXPECT_EQ(outcome.status, 0);
                      EXPECT_TRUE(has(outcome.notices, kContinuingNotice)) << outcome.notices;
                      // Continuing is the ordinary course: it gives a notice in the window and
                      // nothing on the standard error.
                      EXPECT_EQ(outcome.errors, "");
                  }},
        FaultCase{"a file-size limit is a write error and the last good copy stays", nullptr,
                  [](Fixture& f, std::ostream& notes) {
                      // Passing a file-size limit raises SIGXFSZ, whose default action ends the
                      // process. The handlers go in before the limit is lowered, and the check for
                      // status 0 shows whether the run outlived the write.
                      installStopSignals();
                      rlimit limit{};
                      getrlimit(RLIMIT_FSIZE, &limit);
                      const rlimit before = limit;
                      // Exactly the size of the good record: if that is 300 bytes, a write that
                      // would go past byte 300 fails, so a longer record cannot be written whole.
                      limit.rlim_cur = static_cast<rlim_t>(f.good.size());
                      setrlimit(RLIMIT_FSIZE, &limit);
                      // The notes file is an ordinary file under the same limit, so the notes are
                      // gathered in memory and written out once the old limit is back.
                      std::ostringstream seen;
                      int status = playOn(f, seen);
                      setrlimit(RLIMIT_FSIZE, &before);
                      notes << seen.str();
                      return status;
                  },
                  [](Fixture& f, const Outcome& outcome) {
                      EXPECT_EQ(outcome.status, 0) << outcome.errors;
                      EXPECT_EQ(readText(f.folder / "game.record"), f.good);
                      // Dot names are listed as well, so a temporary left by the failed write
                      // would show up here.
                      EXPECT_EQ(namesIn(f.folder), std::vector<std::string>{"game.record"});
                      EXPECT_TRUE(has(outcome.errors, "File too large")) << outcome.errors;
                      EXPECT_EQ(lines(outcome.errors), 1) << outcome.errors;
                      EXPECT_TRUE(has(outcome.notices, kNotKeptNotice)) << outcome.notices;
                  }},
        FaultCase{
            "a file-size limit ends the outputs with one line, the trace cut to whole records",
            nullptr,
            [](Fixture& f, std::ostream&) {
                runGameUnderFileLimit(f, 4096,
                                      {"--trace", (f.work / "t.jsonl").string(), "--screen-text",
                                       (f.work / "s.txt").string()});
                // Reached when the game could not be started; the check expects 1, so this cannot
                // pass for the game's own failure.
                return 97;
            },
            [](Fixture& f, const Outcome& outcome) {
                EXPECT_EQ(outcome.status, 1) << outcome.errors;
                EXPECT_EQ(lines(outcome.errors), 1) << outcome.errors;
                EXPECT_TRUE(has(outcome.errors, "File too large (the trace ends after record"))
                    << outcome.errors;
                const std::string trace = readText(f.work / "t.jsonl");
                ASSERT_FALSE(trace.empty());
                // A record cut in the middle would leave the file without a line end; the loop
                // below then looks at both ends of each line.
                EXPECT_EQ(trace.back(), '\n');
                std::istringstream records(trace);
                for (std::string record; std::getline(records, record);) {
                    EXPECT_TRUE(record.starts_with("{\"") && record.ends_with("}")) << record;
                }
                EXPECT_TRUE(temporariesIn(f.work).empty());
            }},
        FaultCase{
            "a file-size limit leaves no temporary of the screen text", nullptr,
            [](Fixture& f, std::ostream&) {
                runGameUnderFileLimit(f, 1024, {"--screen-text", (f.work / "s.txt").string()});
                return 97;
            },
            [](Fixture& f, const Outcome& outcome) {
                EXPECT_EQ(outcome.status, 1) << outcome.errors;
                EXPECT_TRUE(has(outcome.errors,
                                "cannot write " + (f.work / "s.txt").string() + ": File too large"))
                    << outcome.errors;
                // Neither a part of the text under its own name nor a temporary may remain.
                EXPECT_FALSE(fs::exists(f.work / "s.txt"));
                EXPECT_TRUE(temporariesIn(f.work).empty());
            }},
        FaultCase{"temporaries of a killed write are removed at the next start",
                  [](Fixture& f) {
                      // One temporary broken off in the middle and one still empty, so the
                      // clearing cannot depend on what such a file holds.
                      writeText(f.folder / ".game.record.Ab12Cd", "skelvandrium game rec");
                      writeText(f.folder / ".game.record.zz99QQ", "");
                  },
                  playOn,
                  [](Fixture& f, const Outcome& outcome) {
                      EXPECT_EQ(outcome.status, 0) << outcome.errors;
                      EXPECT_EQ(namesIn(f.folder), std::vector<std::string>{"game.record"});
                  }},
        FaultCase{
            "a small stack (64 KiB) still reads the record and the data file", nullptr,
            [](Fixture& f, std::ostream& notes) {
                struct Read {
                    std::string path;
                    bool good = false;
                } reads[2] = {{(f.folder / "game.record").string()}, {kGoodData + "/pirnel.DAT"}};
                for (Read& r : reads) {
                    pthread_attr_t attr;
                    pthread_attr_init(&attr);
                    // 64 * 1024 = 65536 bytes for the whole thread. A reader with a large buffer
                    // on its stack would overrun this and kill the child, which shows as a status
                    // of 128 or more.
                    pthread_attr_setstacksize(&attr, 64 * 1024);
                    pthread_t thread;
                    // A lambda without captures converts to the plain function pointer
                    // pthread_create takes, so the item to read comes in through the argument.
                    auto body = [](void* arg) -> void* {
                        auto* read = static_cast<Read*>(arg);
                        std::string why;
                        read->good = readSmallFile(read->path, why).has_value();
                        return nullptr;
                    };
                    if (pthread_create(&thread, &attr, body, &r) != 0) return 98;
                    // The join comes before r.good is read, so the thread has finished writing it,
                    // and the item outlives the thread that uses it.
                    pthread_join(thread, nullptr);
                    pthread_attr_destroy(&attr);
                    notes << r.path << (r.good ? " read" : " not read") << "\n";
                }
                return reads[0].good && reads[1].good ? 0 : 1;
            },
            [](Fixture& f, const Outcome& outcome) {
                // On failure the notes name the file that was not read.
                EXPECT_EQ(outcome.status, 0) << outcome.notices;
                expectGoodRecordInPlace(f, outcome);
            }}),
    testing::CaseNamed{});

}  // namespace
}  // namespace skel
