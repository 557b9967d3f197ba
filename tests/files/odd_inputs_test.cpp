// Inputs that are not what they should be: a directory, FIFO or device
// where a file must be, a keystroke of 0, lines without end, and text
// that a message must not repeat as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

namespace {

// The game, stopped after 20 seconds should it hang (status -1 then).
vt::RunResult run_bounded(const vt::ScratchDir& dir, const std::vector<std::string>& args) {
    // Runs the game binary under timeout, which sends KILL once 20 seconds have passed; the game's
    // own arguments follow the binary unchanged.
    std::vector<std::string> all = {"-s", "KILL", "20", VELMORAN_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    auto run = vt::run_program(dir, "timeout", all);
    // timeout reports a command it had to stop with 124, or with 128+9 when the signal is KILL.
    // Both become -1, so a game that itself exits with 124 or 137 also reads as -1.
    if (run.status == 137 || run.status == 124) run.status = -1;
    return run;
}

enum class Odd { Directory, Fifo, Device };

// `name` in `dir` made into something that is not a regular file.
void make_odd(const vt::ScratchDir& dir, const std::string& name, Odd odd) {
    // Removing the name first lets make_odd remake a name that already exists in any of the three
    // forms.
    dir.remove(name);
    if (odd == Odd::Directory) vt::fs::create_directory(dir.file(name));
    if (odd == Odd::Fifo) {
        // ASSERT_EQ inside a void helper returns only from make_odd when mkfifo fails, not from
        // the calling test.
        ASSERT_EQ(mkfifo(dir.file(name).c_str(), 0644), 0);
    }
    // A link to /dev/zero opens fine and yields zero bytes without end, so only a check of the
    // file's type keeps a reader from taking it as data.
    if (odd == Odd::Device) vt::fs::create_symlink("/dev/zero", dir.file(name));
}

// FIFO and device get the same wording; only a directory has its own.
const char* reason(Odd odd) { return odd == Odd::Directory ? "is a directory" : "is not a regular file"; }

TEST(OddInputs, AScriptRecordingOrSettingsThatIsNoFileIsRefusedWithStatusTwo) {
    struct Input {
        std::vector<std::string> args;
        const char* what;
    };
    const Input inputs[] = {
        {{"--headless", "--script", "odd"}, "script"},
        {{"--replay", "odd"}, "script"},
        {{"--headless", "--script", "good.txt", "--config", "odd"}, "settings"},
    };
    // Each odd kind is tried for each input, in a fresh folder per run so nothing carries over
    // between runs.
    for (const Odd odd : {Odd::Directory, Odd::Fifo, Odd::Device}) {
        for (const auto& input : inputs) {
            vt::ScratchDir dir;
            // A readable script lets the settings case get past its script and fail on the
            // settings file alone.
            dir.write("good.txt", "key p\nframes 1\n");
            make_odd(dir, "odd", odd);
            const auto run = run_bounded(dir, input.args);
            EXPECT_EQ(run.status, 2) << input.args[1] << " " << reason(odd);
            EXPECT_EQ(run.err, std::string("velmoran: cannot read ") + input.what + " odd: " + reason(odd) + "\n");
            // Nothing on standard output: the input is refused before the game starts.
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(OddInputs, APictureFileThatIsNoFileEndsWithStatusOneAndNeverBlocks) {
    for (const Odd odd : {Odd::Directory, Odd::Fifo, Odd::Device}) {
        vt::ScratchDir dir;
        make_odd(dir, "ships.dat", odd);
        dir.write("script.txt", "key p\nframes 1\n");
        // A FIFO opened for reading waits for a writer, so a reader that opens it without checking
        // would block. run_bounded turns such a hang into -1, which fails the status check instead
        // of stalling the suite.
        const auto run = run_bounded(dir, {"--headless", "--script", "script.txt", "--data", "."});
        EXPECT_EQ(run.status, 1) << reason(odd);
        EXPECT_EQ(run.err, std::string("velmoran: picture file ./ships.dat: cannot open (") + reason(odd) +
                               "), expected 49888 bytes, found 0\n");
    }
}

TEST(OddInputs, EveryFontFileSkippedGetsItsLine) {
    vt::ScratchDir dir;
    // Four ways a .FON name can be no font: a directory, a dangling link, a link to itself
    // (opening it fails with the system's too-many-links error) and a FIFO. Their warnings are
    // expected in name order, A to D.
    vt::fs::create_directory(dir.file("A.FON"));
    vt::fs::create_symlink("nowhere", dir.file("B.FON"));
    vt::fs::create_symlink("C.FON", dir.file("C.FON"));
    ASSERT_EQ(mkfifo(dir.file("D.FON").c_str(), 0644), 0);
    dir.write("script.txt", "");
    const auto run = run_bounded(dir, {"--headless", "--script", "script.txt", "--data", "."});
    // Skipped fonts only warn; with an empty script the run still ends with status 0.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "velmoran: font file ./A.FON skipped: is a directory\n"
              "velmoran: font file ./B.FON skipped: a link to nothing\n"
              "velmoran: font file ./C.FON skipped: Too many levels of symbolic links\n"
              "velmoran: font file ./D.FON skipped: is not a regular file\n");
}

TEST(OddInputs, KeystrokeZeroIsRefusedWithItsLine) {
    vt::ScratchDir dir;
    const auto run = vt::run_headless(dir, "key p\n\nkey 0x0000\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velmoran: script.txt:3: key 0x0000 is no keystroke (0 means no key)\n");
    EXPECT_EQ(run.out, "");
}

TEST(OddInputs, MessagesQuoteAShortEscapedExcerpt) {
    struct Case {
        std::string script;
        std::string err;
    };
    // Excerpts are escaped, so the control bytes show as \x1B and \x07 instead of reaching the
    // terminal. An unknown command is quoted only up to its first space, which drops "now".
    const Case cases[] = {
        {"key p\n\x1b]0;owned\x07 now\n", "velmoran: script.txt:2: unknown command \"\\x1B]0;owned\\x07\"\n"},
        {"frames \x1b[2J\n", "velmoran: script.txt:1: malformed \"frames \\x1B[2J\"\n"},
        {"frames " + std::string(300, '9') + "\n",
         "velmoran: script.txt:1: malformed \"frames " + std::string(53, '9') + "...\"\n"},
        {"key p\n" + std::string(1 << 20, 'x') + "\n", "velmoran: script.txt:2: longer than 4096 characters\n"},
        {"line " + std::string(5000, 'x'), "velmoran: script.txt:1: longer than 4096 characters\n"},
    };
    // Long excerpts are cut: 300 nines give "frames " plus 53 nines, 60 characters, then "...". A
    // line over 4096 characters is refused whole, with or without a final newline.
    for (const auto& c : cases) {
        vt::ScratchDir dir(false);
        const auto run = vt::run_headless(dir, c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace
