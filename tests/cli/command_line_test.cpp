// The command line: --help and --version, both ways of giving a value, and
// one line naming the option and what was wrong for every bad one.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/command_line.h"
#include "support/test_support.h"

namespace {

// One rejected command line: name labels the test instance, args are the arguments given to the
// game, and message is the whole first line of standard error, including the program name and the
// trailing newline.
struct BadCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // the first line of standard error
};

// Every case must end with status 2, its message followed by the usage line, and nothing on
// standard output. The two ways of giving a value differ on dashes. "--seed=-1" reaches the seed
// check with the value "-1". "--record --mute" is reported as a missing value rather than
// recording to "--mute". Bad bytes are echoed escaped: a control byte or one above 0x7F as \x with
// two upper-case hex digits, and a quote or backslash with a backslash before it.
const BadCase kBadCases[] = {
    {"UnknownOption", {"--bogus"}, "velmoran: unknown option --bogus\n"},
    {"UnknownLayout", {"--keys", "qwerty"}, "velmoran: --keys: \"qwerty\" is not a key layout: --keys standard|arrows\n"},
    {"SeedNotANumber", {"--seed", "abc"}, "velmoran: --seed: \"abc\" is not a whole number from 0 to 4294967295\n"},
    {"SeedNegative", {"--seed=-1"}, "velmoran: --seed: \"-1\" is not a whole number from 0 to 4294967295\n"},
    {"SeedTooLarge", {"--seed", "4294967296"}, "velmoran: --seed: \"4294967296\" is not a whole number from 0 to 4294967295\n"},
    {"ValueMissingAtTheEnd", {"--record"}, "velmoran: --record needs a value: --record FILE\n"},
    {"ValueMissingBeforeAnOption", {"--record", "--mute"}, "velmoran: --record needs a value: --record FILE\n"},
    {"ValueEmpty", {"--seed="}, "velmoran: --seed needs a value: --seed N\n"},
    {"ValueOnASwitch", {"--smooth=yes"}, "velmoran: --smooth takes no value\n"},
    {"BareWord", {"play"}, "velmoran: unexpected argument \"play\" (options begin with --)\n"},
    {"SingleDash", {"-h"}, "velmoran: unexpected argument \"-h\" (options begin with --)\n"},
    {"ControlCharactersEscaped", {"--keys=\x01\xff\"\\"},
     "velmoran: --keys: \"\\x01\\xFF\\\"\\\\\" is not a key layout: --keys standard|arrows\n"},
    {"CpuNotAShip", {"--cpu", "3"}, "velmoran: --cpu: \"3\" is not a ship: --cpu 1|2|both\n"},
    {"CpuOnline", {"--host", "--cpu", "2"}, "velmoran: --cpu plays here, not online\n"},
    {"CpuLevelUnknown", {"--cpu-level=expert"}, "velmoran: --cpu-level: \"expert\" is not a level: --cpu-level easy|normal|hard\n"},
    {"HeadlessWithoutScript", {"--headless"}, "velmoran: --headless needs --script FILE\n"},
    {"ScriptWithoutHeadless", {"--script", "s.txt"},
     "velmoran: --script runs only with --headless (--replay plays a script in the window)\n"},
    {"HeadlessReplay", {"--headless", "--script", "s.txt", "--replay", "r.txt"},
     "velmoran: --replay plays in the window; headless, give the recording to --script\n"},
};

// Googletest prints a failing parameter through this overload, so a failure names the case instead
// of dumping the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, NamesTheOptionAndWhatWasWrongThenTheUsageWithStatus2) {
    vt::ScratchDir dir;
    const auto run = vt::run_game(dir, GetParam().args);
    EXPECT_EQ(run.status, 2);
    // Standard error must hold exactly one problem line and then kUsageLine. So even a line with
    // two faults, as in HeadlessReplay, reports only the one the message names.
    EXPECT_EQ(run.err, GetParam().message + std::string(vm::kUsageLine));
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLine, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpDescribesEveryOptionInALineOnStandardOutput) {
    vt::ScratchDir dir;
    const auto run = vt::run_game(dir, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // rfind with position 0 can only match at the very start, so this is a starts-with test.
    EXPECT_EQ(run.out.rfind("Usage: velmoran", 0), 0u) << run.out;
    // "  --name [VALUE]   what it does", one line each.
    for (const vm::OptionRow& row : vm::option_rows()) {
        // The newline and two spaces anchor the name at the start of a line, so a mention of the
        // option inside some help text cannot satisfy it. The trailing space stops --cpu from
        // matching the --cpu-level row.
        const std::string start = std::string("\n  ") + row.name + " ";
        const auto at = run.out.find(start);
        ASSERT_NE(at, std::string::npos) << row.name << " in\n" << run.out;
        // The line runs from just after the newline to the next one. On the last line find gives
        // npos, and substr clamps the oversized length to the end of the output.
        const std::string line = run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
        // The help text must follow a gap of at least two spaces on the option's own line.
        EXPECT_NE(line.find(std::string("  ") + row.help), std::string::npos) << line;
        // Rejects an empty or token help text for any option.
        EXPECT_GT(std::string(row.help).size(), 10u) << row.name;
    }
    // Help wins over whatever else is on the line.
    EXPECT_EQ(vt::run_game(dir, {"--mute", "--help"}).out, run.out);
}

TEST(CommandLine, VersionIsOneLine) {
    vt::ScratchDir dir;
    const auto run = vt::run_game(dir, {"--version"});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.out.rfind("velmoran ", 0), 0u) << run.out;
    // "velmoran " is nine characters, so number is the version followed by its newline.
    const std::string number = run.out.substr(9);
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << run.out;
    EXPECT_EQ(number.find_first_not_of("0123456789."), number.size() - 1) << run.out;
    EXPECT_EQ(number.back(), '\n');
    EXPECT_EQ(run.err, "");
}

// --name=value and --name value are the same run.
TEST(CommandLine, ValueAfterAnEqualsSignOrAsTheNextArgument) {
    const std::string script = "key p\nframes 3\nstate s.json\n";
    vt::ScratchDir spaced, joined;
    // Both runs get the same script, seed and layout: once as separate arguments, once joined with
    // '='.
    const auto a = vt::run_headless(spaced, script, {"--seed", "77", "--keys", "arrows"});
    const auto b = vt::run_headless(joined, script, {"--seed=77", "--keys=arrows"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // The state file each run wrote in its own directory must hold the same JSON, so the two
    // spellings reached the same game.
    EXPECT_EQ(vt::read_json(spaced.file("s.json")), vt::read_json(joined.file("s.json")));

    vm::CommandLine line;
    // parse_command_line returns an empty string when it accepts the line and fills line. A
    // --write-config with a value both sets the switch and keeps the path.
    EXPECT_EQ(vm::parse_command_line({"--headless", "--script=x", "--seed=77", "--write-config=c.cfg"}, line), "");
    EXPECT_EQ(line.script, "x");
    EXPECT_EQ(line.start.seed, 77u);
    EXPECT_TRUE(line.write_config);
    EXPECT_EQ(line.write_config_path, "c.cfg");
}

}  // namespace
