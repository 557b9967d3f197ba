// Every file the program writes is checked through its close: a write
// that fails is one line naming the file and the reason, exit status 1,
// and nothing part-written is ever found under the file's name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace {

std::string slurp(const vt::fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files left behind in `dir` that the test did not put there.
std::vector<std::string> hidden_files(const vt::ScratchDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : vt::fs::directory_iterator(dir.path))
        if (entry.path().filename().string()[0] == '.') found.push_back(entry.path().filename().string());
    return found;
}

// The game with files limited to 512 bytes, as on a nearly full disk:
// a longer write fails with EFBIG.
vt::RunResult run_with_small_disk(const vt::ScratchDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> shell = {"-c", "ulimit -f 1; trap '' XFSZ; exec \"$0\" \"$@\"", VELMORAN_BINARY};
    shell.insert(shell.end(), args.begin(), args.end());
    return vt::run_program(dir, "sh", shell);
}

// A match that turns a lot, so that its recording outgrows the small disk.
std::string busy_script() {
    std::string script = "key p\nframes 2\n";
    for (int i = 0; i < 40; ++i) script += "hold lctrl\nframes 1\nrelease lctrl\nframes 1\n";
    return script;
}

enum class Kind { State, Screenshot, Record };

struct Target {
    const char* path;    // "" for the small disk, writing "out" in the scratch folder
    const char* reason;
};

const Target kTargets[] = {
    {"/dev/full", "No space left on device"},
    {"/sys/velmoran-test.out", "Permission denied"},  // refused even to root
    {"no-such-folder/out", "No such file or directory"},
    {"", "File too large"},
};

TEST(FailedWrites, EachOutputSaysWhichFileAndWhyAndEndsWithStatusOne) {
    for (const Kind kind : {Kind::State, Kind::Screenshot, Kind::Record}) {
        for (const Target& t : kTargets) {
            vt::ScratchDir dir;
            const std::string target = *t.path ? t.path : "out";
            const bool small_disk = !*t.path;
            if (small_disk) dir.write("out", "the old contents\n");
            std::string script = busy_script();
            std::vector<std::string> args = {"--headless", "--script", "script.txt", "--seed", "3"};
            if (kind == Kind::State) script += "state " + target + "\n";
            if (kind == Kind::Screenshot) script += "screenshot " + target + "\n";
            if (kind == Kind::Record) args.insert(args.end(), {"--record", target});
            dir.write("script.txt", script);

            const auto run = small_disk ? run_with_small_disk(dir, args) : vt::run_game(dir, args);
            const std::string what = std::to_string(static_cast<int>(kind)) + " to " + target;
            EXPECT_EQ(run.status, 1) << what;
            EXPECT_EQ(run.err, "velmoran: cannot write " + target + ": " + t.reason + "\n") << what;
            EXPECT_TRUE(hidden_files(dir).empty()) << what << ": " << hidden_files(dir)[0];
            // A whole-file write leaves the old file as it was; a recording
            // keeps what it had written.
            if (small_disk && kind != Kind::Record) {
                EXPECT_EQ(slurp(dir.file("out")), "the old contents\n") << what;
            }
        }
    }
}

TEST(FailedWrites, ARecordingThatCannotBeWrittenFailsBeforeAnythingRuns) {
    vt::ScratchDir dir;
    for (const char* target : {"/dev/full", "no-such-folder/rec.txt"}) {
        const auto run = vt::run_headless(dir, "key p\nframes 5\n", {"--record", target});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.out, "") << "no farewell: nothing ran";
    }
}

TEST(FailedWrites, WriteConfigCreatesItsFileWholeAndOnlyWhereNothingIs) {
    vt::ScratchDir dir;
    vt::fs::create_symlink("nowhere.cfg", dir.file("dangling.cfg"));
    vt::fs::create_directory(dir.file("folder.cfg"));
    struct Case {
        std::string path;
        std::string err;
    };
    const Case cases[] = {
        {"dangling.cfg", "velmoran: dangling.cfg exists; not overwritten\n"},
        {"folder.cfg", "velmoran: folder.cfg exists; not overwritten\n"},
        {"/dev/full", "velmoran: /dev/full exists; not overwritten\n"},
        {"/sys/velmoran.cfg", "velmoran: cannot write /sys/velmoran.cfg: Permission denied\n"},
    };
    for (const auto& c : cases) {
        const auto run = vt::run_game(dir, {"--write-config", c.path});
        EXPECT_EQ(run.status, 1) << c.path;
        EXPECT_EQ(run.err, c.err) << c.path;
    }
    EXPECT_FALSE(vt::fs::exists(dir.file("nowhere.cfg"))) << "the link was followed";

    const auto empty = vt::run_game(dir, {"--write-config", ""});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("--write-config: \"\" is empty"), std::string::npos) << empty.err;

    // A full disk: nothing under the name, so the next try can succeed.
    const auto full = run_with_small_disk(dir, {"--write-config", "new.cfg"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "velmoran: cannot write new.cfg: File too large\n");
    EXPECT_FALSE(vt::fs::exists(vt::fs::symlink_status(dir.file("new.cfg"))));
    EXPECT_TRUE(hidden_files(dir).empty());
    const auto again = vt::run_game(dir, {"--write-config", "new.cfg"});
    EXPECT_EQ(again.status, 0) << again.err;
}

}  // namespace
