// The developer tools against the game's own readers: what varno-pack writes the game decrypts,
// what varno-save writes the game decodes, and bad input ends with a message and a failure code.
#include "services/Cipher.h"
#include "engine/io/Json.h"

#include "BuildSettings.h"
#include "CoreTestSupport.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Tools are built beside the test programs: <build>/tools/<name>.
std::string toolPath(const std::string& name) {
    // The error code overloads report failure without throwing. A link that can't be read or a
    // tool that isn't there both come back as an empty string, which SetUp turns into a skip.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // The first parent is the directory of the test program and the second is the build directory,
    // so <build>/x/test leads to <build>/tools/<name>.
    const auto p = self.parent_path().parent_path() / "tools" / name;
    return std::filesystem::exists(p, ec) ? p.string() : std::string();
}

// The exit status and standard error text of one tool run. A code of -1 stands for a run that
// didn't exit by itself, such as one ended by a signal, so it can't be mistaken for a real status.
struct ToolRun {
    int code = -1;
    std::string err;
};

// Finds both tools before each test and runs them as separate processes. Skipping in SetUp keeps
// the test body from running, so the tests can rely on both paths being set.
class ToolsTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        m_pack = toolPath("varno-pack");
        m_save = toolPath("varno-save");
        if (m_pack.empty() || m_save.empty()) GTEST_SKIP() << "tools not built next to the tests";
    }
    // The command goes through the shell, so args may hold redirections and has to quote its own
    // paths. Standard error goes to one file that each run overwrites. It is read only after the
    // tool has ended, and its text is returned with the status.
    ToolRun run(const std::string& tool, const std::string& args) {
        const std::string errFile = res().file("stderr.txt");
        const int status = std::system((tool + " " + args + " 2> '" + errFile + "'").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, coretest::slurp(errFile)};
    }
    std::string m_pack, m_save;
};

TEST_F(ToolsTest, PackedResourceIsReadBackByTheGame) {
    const std::string plain = R"([{"id":1,"name":"packed"}])";
    res().write("plain.json", plain);
    ASSERT_EQ(run(m_pack, "encrypt '" + res().file("plain.json") + "' '" + res().file("data/t.json") + "'").code, 0);
    const std::string stored = coretest::slurp(res().file("data/t.json"));
    EXPECT_EQ(stored.substr(0, 5), build_settings::kResSign);
    // The game's reader needs the same key and sign the tool used by default. This has to come
    // before the read through FileUtils, which is expected to hand back the plain text.
    CryptXXTEA::getInstance()->setXXTEAKeyAndSign(build_settings::kResKey, 5, build_settings::kResSign, 5);
    EXPECT_EQ(eng::FileUtils::getInstance().getStringFromFile("data/t.json"), plain);

    // An output name of "-" sends the result to standard output, which the shell then writes to
    // back.json.
    ASSERT_EQ(run(m_pack, "decrypt '" + res().file("data/t.json") + "' - > '" + res().file("back.json") + "'").code, 0);
    EXPECT_EQ(coretest::slurp(res().file("back.json")), plain);
}

TEST_F(ToolsTest, PackRefusesBadInput) {
    res().write("plain.json", "[]");
    // This file carries its own key and sign. The second case below gives the right sign with a
    // wrong key, so it gets past the "not encrypted" check and fails on the key.
    ASSERT_EQ(run(m_pack, "encrypt --key ABCDE --sign QWERT '" + res().file("plain.json") + "' '" + res().file("k.bin") + "'").code, 0);
    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    // Status 1 is for input that can't be read or decrypted, 2 for a faulty command line. The last
    // key has 17 characters, one more than the limit.
    const Case cases[] = {
        {"decrypt '" + res().file("plain.json") + "' out", 1, "not encrypted"},
        {"decrypt --sign QWERT --key WRONG '" + res().file("k.bin") + "' out", 1, "wrong key or damaged"},
        {"decrypt '" + res().file("missing") + "' out", 1, "cannot read"},
        {"shuffle a b", 2, "usage"},
        {"encrypt --key", 2, "needs a value"},
        {"encrypt --key 01234567890123456 a b", 2, "1 to 16 bytes"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(m_pack, c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST_F(ToolsTest, SaveToolUsesTheGamesKeyForTheDevice) {
    const std::string json = R"({"gold":100,"list":[1,2]})";
    res().write("save.json", json);
    ASSERT_EQ(run(m_save, "encode --device-id DEV-42 '" + res().file("save.json") + "' > '" + res().file("account.json") + "'").code, 0);
    // The key is set from the same device id that the tool was given. It also serves the encode()
    // call below, so the second half of the test depends on this line too.
    coAesSetKey(buildSaveKeyText("DEV-42").c_str());
    EXPECT_EQ(decode(coretest::slurp(res().file("account.json"))), json);

    res().write("game.sav", encode(json));
    // Here "-" as the file name makes the tool read standard input.
    ASSERT_EQ(run(m_save, "decode --device-id DEV-42 - < '" + res().file("game.sav") + "' > '" + res().file("out.json") + "'").code, 0);
    // The tool ends its decoded output with a line break that is not part of the saved text.
    EXPECT_EQ(coretest::slurp(res().file("out.json")), json + "\n");

    struct Case {
        std::string args;
        int code;
        const char* message;
    };
    // The two files are swapped on purpose: plain JSON is refused by decode and an encoded save by
    // encode. The first case uses a real save, so only the device id is wrong.
    const Case cases[] = {
        {"decode --device-id OTHER '" + res().file("game.sav") + "'", 1, "wrong device id or damaged"},
        {"decode --device-id DEV-42 '" + res().file("save.json") + "'", 1, "not a save file"},
        {"encode --device-id DEV-42 '" + res().file("game.sav") + "'", 1, "not valid JSON"},
        {"decode '" + res().file("game.sav") + "'", 2, "--device-id is required"},
        {"decode --device-id DEV-42 '" + res().file("missing") + "'", 1, "cannot read"},
        {"rewrite --device-id X f", 2, "usage"},
    };
    for (const auto& c : cases) {
        // Standard output is dropped so that it doesn't mix with the test's own. The messages
        // still arrive, because run() redirects standard error separately.
        const ToolRun r = run(m_save, c.args + " > /dev/null");
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
}

// Both tools read their command line as the game does: --help and --version on the standard
// output with status 0, a bad option one line naming it and status 2.
TEST_F(ToolsTest, ToolsHaveHelpVersionAndTheProgramsErrorForm) {
    struct Tool {
        std::string path;
        const char* name;
        std::vector<const char*> options;
        const char* goodArgs;  // the required ones: a stray option is the only fault
    } tools[] = {
        {m_pack, "varno-pack", {"mode", "in", "out", "--key KEY", "--sign SIGN", "--version", "-h,--help"}, "encrypt a b"},
        {m_save, "varno-save", {"mode", "file", "--device-id ID", "--version", "-h,--help"}, "decode f --device-id X"},
    };
    for (const Tool& t : tools) {
        const std::string out = res().file("stdout.txt");
        const ToolRun help = run(t.path, "--help > '" + out + "'");
        EXPECT_EQ(help.code, 0) << t.name << help.err;
        const std::string text = coretest::slurp(out);
        EXPECT_NE(text.find(std::string("usage: ") + t.name + " [OPTIONS]"), std::string::npos) << text;
        for (const char* option : t.options) EXPECT_NE(text.find(option), std::string::npos) << t.name << " " << option;

        const ToolRun version = run(t.path, "--version > '" + out + "'");
        EXPECT_EQ(version.code, 0) << t.name;
        // rfind with position 0 can match only at the start, so this is a prefix test and whatever
        // follows the version is left open.
        EXPECT_EQ(coretest::slurp(out).rfind(std::string(t.name) + " " + build_settings::kVersion, 0), 0u) << t.name;

        // The files named in goodArgs need not exist: status 2 instead of 1 shows that the option
        // is refused before any input is read.
        const ToolRun bad = run(t.path, std::string(t.goodArgs) + " --bogus > /dev/null");
        EXPECT_EQ(bad.code, 2) << t.name;
        // Only the first line is compared, so further lines of help may follow it.
        EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')), std::string(t.name) + ": unknown option \"--bogus\"") << bad.err;
    }
}

} // namespace

// Whether the tool stores compact input as it is or writes the document again, the stored text
// is what the game's serialiser makes of the document.
TEST_F(ToolsTest, SaveToolStoresWhatTheGamesSerialiserWrites) {
    const char* const inputs[] = {
        R"({"gold":100,"name":"骑士","list":[1,-2,true,false,null]})",         // compact: kept as it is
        "{\"gold\":100}\n",                                                    // a trailing line break
        R"({ "gold" : 100, "list" : [ 1, 2 ] })",                              // spaces between tokens
        R"({"text":"a\"b\\c\/d\u00e9"})",                                      // escapes written back
        R"({"f":1.50,"e":1e3,"z":-0,"big":123456789012345678901234})",         // numbers written back
        R"({"s":"1.5 e { } [ ] , :","n":-12})",                               // number-like text in strings
        "[]",
    };
    // This must be the device id passed to the tool below, or the two encoded texts would differ
    // for every input.
    coAesSetKey(buildSaveKeyText("DEV-7").c_str());
    int i = 0;
    for (const char* input : inputs) {
        const std::string in = res().file("in" + std::to_string(i) + ".json");
        const std::string out = res().file("out" + std::to_string(i) + ".sav");
        res().write("in" + std::to_string(i) + ".json", input);
        ASSERT_EQ(run(m_save, "encode --device-id DEV-7 '" + in + "' > '" + out + "'").code, 0) << input;
        rapidjson::Document doc;
        ASSERT_TRUE(eng::json::parse(doc, input)) << input;
        // The encoded texts are compared directly, without decoding, which relies on equal text
        // and key giving equal output. For the input with a trailing line break, the expected text
        // is made from the parsed document, which holds no line break.
        EXPECT_EQ(coretest::slurp(out), encode(eng::json::toString(doc))) << input;
        ++i;
    }
}
