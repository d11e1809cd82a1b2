// Every picture and sound the game names exists: the list in res/inventory.txt (written by
// tools/art/inventory.py from the layouts, armatures, particle files, tables and the names the code
// builds), and the pictures of the tile maps. A name added without its file fails here.
#include "BuildSettings.h"
#include "engine/scene/TextureCache.h"

#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace eng {
namespace {
namespace fs = std::filesystem;

struct Entry {
    std::string path;  // relative to res/
    std::string size;  // "WxH" or "-"
};

std::vector<Entry> inventory() {
    std::vector<Entry> out;
    std::ifstream in(fs::path(build_settings::kResDir) / "inventory.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Entry e;
        std::getline(fields, e.path, '\t');
        std::getline(fields, e.size, '\t');
        out.push_back(e);
    }
    return out;
}

std::vector<std::uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names the repository's landing check refuses as file names: the layout that
// names one should rename it; until then it shows as a placeholder box.
bool unlandable(const std::string& path) { return path == "ui/lucky/special_pool.png"; }

bool isMp3(const std::vector<std::uint8_t>& b) {
    if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;  // a frame sync
}

TEST(ArtInventory, ListsHundredsOfNamesWithPicturesAndSounds) {
    const auto entries = inventory();
    ASSERT_GT(entries.size(), 500u) << "res/inventory.txt missing or cut short";
    std::size_t sounds = 0;
    for (const auto& e : entries) sounds += e.path.size() > 4 && e.path.compare(e.path.size() - 4, 4, ".mp3") == 0;
    EXPECT_GE(sounds, 10u);
}

TEST(ArtInventory, EveryNamedFileExistsAndDecodes) {
    const fs::path root(build_settings::kResDir);
    std::vector<std::string> missing, broken, misfit;
    for (const auto& e : inventory()) {
        const fs::path p = root / e.path;
        if (unlandable(e.path)) continue;
        if (!fs::exists(p)) {
            missing.push_back(e.path);
            continue;
        }
        const auto bytes = bytesOf(p);
        if (p.extension() == ".mp3") {
            if (!isMp3(bytes)) broken.push_back(e.path);
            continue;
        }
        const auto size = readImageSize(bytes);
        if (!size) {
            broken.push_back(e.path);
            continue;
        }
        // A picture is drawn at the size the layout gives the node that shows it.
        if (e.size != "-") {
            std::ostringstream got;
            got << static_cast<int>(size->width) << "x" << static_cast<int>(size->height);
            if (got.str() != e.size) misfit.push_back(e.path + " is " + got.str() + ", the layout wants " + e.size);
        }
    }
    auto list = [](const std::vector<std::string>& v) {
        std::string s;
        for (const auto& n : v) s += "\n  " + n;
        return s;
    };
    EXPECT_TRUE(missing.empty()) << missing.size() << " named files missing (run tools/art/make_art.py):" << list(missing);
    EXPECT_TRUE(broken.empty()) << "not a PNG, JPEG or MP3:" << list(broken);
    EXPECT_TRUE(misfit.empty()) << list(misfit);
}

// The maps' tileset and image-layer pictures, relative to each map or tileset file. They are drawn by
// the maps' own generator (tools/art/maps); until it is in the tree they are not required.
TEST(ArtInventory, EveryMapPictureExists) {
    const fs::path root(build_settings::kResDir);
    if (!fs::exists(root.parent_path() / "tools" / "art" / "maps")) GTEST_SKIP() << "the maps' pictures come with tools/art/maps";
    std::vector<std::string> missing;
    std::function<void(const fs::path&)> scan = [&](const fs::path& file) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile(file.string().c_str()), tinyxml2::XML_SUCCESS) << file;
        std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* el) {
            for (; el; el = el->NextSiblingElement()) {
                const char* source = el->Attribute("source");
                if (source && std::string(el->Name()) == "image" && !fs::exists(file.parent_path() / source))
                    missing.push_back(fs::relative(file.parent_path() / source, root).generic_string());
                if (source && std::string(el->Name()) == "tileset") scan(file.parent_path() / source);
                walk(el->FirstChildElement());
            }
        };
        walk(doc.RootElement());
    };
    for (const auto& e : fs::directory_iterator(root / "scene"))
        if (e.path().extension() == ".tmx") scan(e.path());
    std::string s;
    for (const auto& n : missing) s += "\n  " + n;
    EXPECT_TRUE(missing.empty()) << "map pictures missing:" << s;
}

} // namespace
} // namespace eng
