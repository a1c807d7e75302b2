// Runs the trevanta-sim program itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The simulator's exit code, or -1 when it did not exit normally, and everything it wrote to each
// stream.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file in binary. A file that cannot be opened yields an empty string, which the
// tests then see as no output.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on newlines. A final newline adds no empty line, but a carriage return before it stays in
// the line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// CTest runs each test in its own process, several at once: every process
// keeps its captured output in a folder of its own.
class Scratch {
public:
    // mkdtemp replaces the XXXXXX in place and creates the folder. If it fails, dir_ stays empty
    // and Dir falls back to the shared temp folder.
    Scratch()
    {
        std::string pattern = ::testing::TempDir() + "trevanta-simtest-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern + "/";
        }
    }
    // Removes the folder with everything left in it, ignoring errors; this runs when the static
    // instance is destroyed at exit.
    ~Scratch()
    {
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    const std::string& Dir() const { return dir_.empty() ? fallback_ : dir_; }

private:
    std::string dir_;
    std::string fallback_ = ::testing::TempDir();
};

// The function-local static makes the folder once, on first use, and every test in the process
// then shares it.
const std::string& ScratchDir()
{
    static const Scratch scratch;
    return scratch.Dir();
}

// Runs the program through the shell, sending stdout and stderr to files in the scratch folder.
// The arguments go in unquoted, so any quoting inside them is the caller's. Each call overwrites
// sim.out and sim.err, so their text is read into the result before returning.
SimRun Sim(const std::string& arguments)
{
    const std::string dir = ScratchDir();
    const std::string out = dir + "sim.out";
    const std::string err = dir + "sim.err";
    const std::string command = std::string("'") + TREVANTA_SIM + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    SimRun run;
    // std::system returns a wait status; WEXITSTATUS takes the exit code from it, so exit(2) gives
    // 2. A run killed by a signal gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

// Counts occurrences, restarting one character past each hit, so overlapping matches are counted
// too.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

TEST(Simulator, BadArgumentsGiveOneLineAndStatusTwo)
{
    // Every string here must be refused: options that are missing or repeated; values that are
    // absent, empty, zero, negative, non-numeric, too large or followed by letters; and coach
    // settings the program rejects.
    for (const char* arguments : {"", "--matches 3", "--seed 1", "--matches 0 --seed 1", "--matches x --seed 1",
                                  "--matches 2 --seed -4", "--matches 2 --seed 1 --trace", "--matches 2 --seed 1 --fast",
                                  "--matches 1 --matches 2 --seed 1", "--matches 2 --seed 99999999999999999999",
                                  "--matches 2 --seed 1 --trace ''", "--matches 5x --seed 1",
                                  "--matches 1 --seed 1 --coach 4", "--matches 1 --seed 1 --coach 0 --coach 0",
                                  "--matches 1 --seed 1 --coach 3 --player rule"}) {
        const SimRun run = Sim(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // Exactly one newline in stderr means the error is a single line.
        EXPECT_EQ(Count(run.err, "\n"), 1u) << arguments << ": " << run.err;
        EXPECT_EQ(run.err.rfind("trevanta-sim: ", 0), 0u) << arguments;
        EXPECT_TRUE(run.out.empty()) << arguments;
    }
}

TEST(Simulator, SummaryEndsWithTheJsonObject)
{
    const SimRun run = Sim("--matches 20 --seed 5");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    // The last stdout line is the JSON summary, and it must begin with the match count that was
    // asked for.
    EXPECT_EQ(last.rfind("{\"matches\":20,\"rounds\":", 0), 0u) << last;
    for (const char* key : {"\"tricks\":", "\"plays\":", "\"seconds\":", "\"team_matches\":[", "\"team_rounds\":["}) {
        EXPECT_NE(last.find(key), std::string::npos) << key;
    }
    EXPECT_EQ(last.back(), '}');
}

TEST(Simulator, SameSeedSameTraceByteForByte)
{
    const std::string dir = ScratchDir();
    // The second run gives the same options in another order, so its trace must match the first
    // byte for byte. The third run changes only the seed, so its trace must differ.
    const SimRun first = Sim("--matches 3 --seed 77 --trace '" + dir + "a.jsonl'");
    const SimRun second = Sim("--seed 77 --trace '" + dir + "b.jsonl' --matches 3");
    const SimRun other = Sim("--matches 3 --seed 78 --trace '" + dir + "c.jsonl'");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(other.status, 0) << other.err;
    const std::string a = ReadFile(dir + "a.jsonl");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadFile(dir + "b.jsonl"));
    EXPECT_NE(a, ReadFile(dir + "c.jsonl"));
}

TEST(Simulator, TraceOnStandardOutputAgreesWithTheSummary)
{
    // With the trace sent to stdout the summary moves to stderr, which lets the two streams be
    // checked against each other.
    const SimRun run = Sim("--matches 4 --seed 11 --trace -");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto trace = Lines(run.out);
    const auto summary = Lines(run.err);
    ASSERT_FALSE(summary.empty());
    std::size_t deals = 0, plays = 0, tricks = 0, rounds = 0, matches = 0;
    for (const auto& line : trace) {
        ASSERT_EQ(line.front(), '{');
        ASSERT_EQ(line.back(), '}');
        deals += line.rfind("{\"ev\":\"deal\"", 0) == 0;
        plays += line.rfind("{\"ev\":\"play\"", 0) == 0;
        tricks += line.rfind("{\"ev\":\"trick\"", 0) == 0;
        rounds += line.rfind("{\"ev\":\"round\"", 0) == 0;
        matches += line.rfind("{\"ev\":\"match\"", 0) == 0;
    }
    EXPECT_EQ(matches, 4u);
    EXPECT_EQ(deals, rounds);
    // Each round has 13 tricks of 4 plays, and every trace line must be one of the five kinds
    // counted.
    EXPECT_EQ(tricks, 13 * rounds);
    EXPECT_EQ(plays, 4 * tricks);
    EXPECT_EQ(deals + plays + tricks + rounds + matches, trace.size());
    const std::string& json = summary.back();
    EXPECT_NE(json.find("\"rounds\":" + std::to_string(rounds) + ","), std::string::npos) << json;
    EXPECT_NE(json.find("\"plays\":" + std::to_string(plays) + ","), std::string::npos) << json;
    // Line breaks inside the messages are escaped, never raw.
    EXPECT_NE(run.out.find("に決まりました。\\r\\n親の手札の最後が『"), std::string::npos);
    // Messages in the trace hold CR LF only as backslash escapes, so no raw carriage return may
    // appear anywhere in the output.
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST(Simulator, UnwritableTraceFails)
{
    // A trace path that cannot be written must give a nonzero status and a single line on stderr.
    const SimRun run = Sim("--matches 1 --seed 1 --trace /nonexistent-folder/trace.jsonl");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(Count(run.err, "\n"), 1u) << run.err;
}
