// The program installed as a user installs it (cmake --install into a prefix) and run from
// another folder: it finds the content installed beside it and plays the road to the hall.
#include "tests/app/RoadTestSupport.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace apptest;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstallTest : public SaveDirTest {};

TEST_F(InstallTest, TheInstalledProgramPlaysTheRoadFromAnotherFolder) {
    const fs::path prefix = m_saveDir / "prefix";
    const fs::path elsewhere = m_saveDir / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string install = std::string("'") + VARNO_CMAKE + "' --install '" + VARNO_BUILD_DIR + "' --prefix '" +
                                prefix.string() + "' > '" + (m_saveDir / "install.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << slurp(m_saveDir / "install.txt");
    for (const char* file : {"bin/varno", "bin/varno-save", "bin/varno-pack", "share/varno/res/scripts/road_to_hall.txt",
                             "share/applications/varno.desktop", "share/icons/hicolor/256x256/apps/varno.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

    // From a folder with no content in it, with no --res: the default road script and the
    // content both come from the prefix.
    const std::string run = "cd '" + elsewhere.string() + "' && '" + (prefix / "bin/varno").string() +
                            "' --headless --save-dir saves 2> '" + (m_saveDir / "stderr.txt").string() + "'";
    const int status = std::system(run.c_str());
    const std::string err = slurp(m_saveDir / "stderr.txt");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("game state 4"), std::string::npos) << err;  // the hall
    const std::string log = slurp(m_saveDir / "state/varno/varno.log");
    EXPECT_NE(log.find("varno: content from " + (prefix / "share/varno/res/").string() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("road_to_hall: the hall is up"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_directory(elsewhere / "saves"));
}

} // namespace
