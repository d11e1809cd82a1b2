/*
 * Loads the chapter and stage tables, keeps the player's progress in JSON save files and mirrors
 * it in maps. Config must be read before defaults are built, because the default chapter array is
 * sized by configMap and the default stage array is generated from stageConfigMap. Entering a
 * chapter replaces the stage maps, and the star and unlock methods then work on that chapter.
 * Changes run as callbacks that edit the document and the matching map entry together. Elements
 * are found by position and then checked by id, so a misplaced element is refused rather than
 * overwritten.
 */
#include "data/Chapter.h"

#include "services/GameUtils.h"

#include <algorithm>

namespace {
using Document = SaveFile::Document;

bool validBox(int box) { return box >= 1 && box <= 3; }
} // namespace

Chapter::Chapter() {
    configMap.clear();
    saveMap.clear();
    configIdTable.clear();
    stageConfigIdTable.clear();
}

void Chapter::readConfigFile() {
    configIdTable.clear();
    readConfigMap("data/tarpu_chapter.json", configIdTable, configMap, [](const ConfigRow& r) {
        __CHAPTER_CONFIG c;
        c.id = r.getInt("id");
        c.name = r.getString("name");
        c.img = r.getString("img");
        c.next = r.getInt("next");
        for (int box = 1; box <= 3; ++box) {
            for (int k = 1; k <= 3; ++k) {
                // Flattens box and reward numbers, both counted from 1: box 2, reward 3 goes to (2
                // - 1) * 3 + (3 - 1) = 5, and box 3, reward 3 to 8, the last of the nine slots.
                auto& b = c.bound[static_cast<std::size_t>((box - 1) * 3 + (k - 1))];
                b.type = r.getInt(GameUtils::format("box%d_bound%d_type", box, k));
                b.count = r.getInt(GameUtils::format("box%d_bound%d_count", box, k));
            }
        }
        return c;
    });
}

void Chapter::readStageConfig(int setId) {
    stageConfigMap.clear();
    forEachConfigRow("data/tarpu_stage.json", stageConfigIdTable, [&](const ConfigRow& r) {
        // The table holds the stage sets together, so rows of other sets are skipped. A set id
        // that matches no row leaves stageConfigMap empty, and save2EmptyStageStr would then build
        // an array without stages.
        if (r.getInt("chapter_id") != setId) return;
        __STAGE_CONFIG s;
        s.id = r.getInt("id");
        s.name = r.getString("name");
        s.img = r.getString("img");
        s.icon = r.getString("icon");
        s.music = r.getString("music");
        s.chapter_id = r.getInt("chapter_id");
        s.bounds_gold = r.getInt("bounds_gold");
        s.bounds_exp = r.getInt("bounds_exp");
        s.first_gold = r.getInt("first_gold");
        s.first_exp = r.getInt("first_exp");
        s.star_second = r.getInt("star_second");
        s.star_hp_per = r.getInt("star_hp_per");
        s.star_use_bottle = r.getInt("star_use_bottle");
        s.cost_VIT = r.getInt("cost_VIT");
        stageConfigMap[s.id] = s;
    });
}

// ---- chapter.json

int Chapter::readJson() { return m_core.load() ? parseJson() : 0; }

int Chapter::parseJson() {
    Document doc;
    if (!m_core.open(doc)) return 0;
    saveMap.clear();
    for (const auto& e : doc.GetArray()) {
        __CHAPTER_SAVE_DATA d{.chapterId = savejson::getInt(e, "chapterId"),
                              .box1 = savejson::getInt(e, "box1"),
                              .box2 = savejson::getInt(e, "box2"),
                              .box3 = savejson::getInt(e, "box3"),
                              .open = savejson::getInt(e, "open") == 1};
        saveMap[d.chapterId] = d;
    }
    return 1;
}

// Numbers the chapters 1 to n from the size of configMap, not from its keys, which puts chapter i
// at element i - 1 as openChapter and stepStarBox expect. With four configured chapters, 1 and 2
// get boxes of -1, 3 and 4 get 0, and only chapter 1 starts open. The -1 matches neither step of
// stepStarBox, so those boxes stay as they are.
void Chapter::save2EmptyCoreStr() {
    const int n = static_cast<int>(configMap.size());
    m_core.buildDefaults(
        [n](Document& doc) {
            for (int i = 1; i <= n; ++i) {
                // The first two chapters teach the game and have no star boxes.
                const int box = i <= 2 ? -1 : 0;
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "chapterId", i);
                savejson::setInt(doc, e, "box1", box);
                savejson::setInt(doc, e, "box2", box);
                savejson::setInt(doc, e, "box3", box);
                savejson::setInt(doc, e, "open", i == 1 ? 1 : 0);
            }
        },
        false);
}

void Chapter::deleteJson() {
    m_core.remove();
    // Goes by the configured ids instead of m_stageFiles, so stage files not touched in this
    // session are removed too; configMap therefore has to be loaded first.
    for (const auto& [id, row] : configMap) {
        SaveFile(GameUtils::format("chapter%d.json", id), SaveKind::Array).remove();
    }
}

void Chapter::openChapter(int chapterId) {
    if (saveMap.find(chapterId) == saveMap.end()) return;
    m_core.change([&](Document& doc) {
        auto* e = savejson::elementAt(doc, static_cast<long long>(chapterId) - 1);
        if (e == nullptr || savejson::getInt(*e, "chapterId") != chapterId) return model::kNoData;
        savejson::setInt(doc, *e, "open", 1);
        saveMap[chapterId].open = true;
        return model::kDone;
    });
}

// Runs one step of the box state: enableStarBox takes 0 to 1, openStarBox takes 1 to 2. A second
// openStarBox finds 2 where it wants 1 and returns code 2, so it cannot be mistaken for a fresh
// opening.
int Chapter::stepStarBox(int chapterId, int box, int from) {
    if (!validBox(box)) return model::kNoData;
    const std::string key = GameUtils::format("box%d", box);
    return m_core.change([&](Document& doc) {
        auto* e = savejson::elementAt(doc, static_cast<long long>(chapterId) - 1);
        if (e == nullptr || savejson::getInt(*e, "chapterId") != chapterId) return model::kNoData;
        __CHAPTER_SAVE_DATA& d = saveMap[chapterId];
        d.chapterId = chapterId;
        int& state = box == 1 ? d.box1 : box == 2 ? d.box2 : d.box3;
        // The map entry is refreshed from the document before the test, so it shows the saved
        // state even when the step is refused.
        state = savejson::getInt(*e, key);
        if (state != from) return 2;
        state = from + 1;
        savejson::setInt(doc, *e, key, state);
        return model::kDone;
    });
}

void Chapter::enableStarBox(int chapterId, int box) { stepStarBox(chapterId, box, 0); }

int Chapter::openStarBox(int chapterId, int box) { return stepStarBox(chapterId, box, 1); }

// Returns the highest open id, not the number of open chapters: with 1, 2 and 4 open the result is
// 4, and with none open it is 0.
int Chapter::getMaxChapterId() const {
    int top = 0;
    for (const auto& [id, d] : saveMap) {
        if (d.open) top = std::max(top, id);
    }
    return top;
}

std::string Chapter::getChapterImg(int chapterId) const {
    auto it = configMap.find(chapterId);
    return it == configMap.end() ? std::string() : it->second.img;
}

// ---- chapter%d.json

SaveFile& Chapter::stageFile(int chapterId) {
    auto it = m_stageFiles.find(chapterId);
    if (it == m_stageFiles.end()) {
        it = m_stageFiles.emplace(chapterId, SaveFile(GameUtils::format("chapter%d.json", chapterId), SaveKind::Array))
                 .first;
    }
    return it->second;
}

std::string Chapter::getStageStr(int chapterId) const {
    auto it = m_stageFiles.find(chapterId);
    return it == m_stageFiles.end() ? std::string() : it->second.text();
}

// The stage set is read first because save2EmptyStageStr builds its defaults from stageConfigMap.
// Those defaults are then parsed, since building them does not itself fill stageSaveMap or
// stagePosMap.
int Chapter::enterChapter(int chapterId) {
    if (configMap.find(chapterId) == configMap.end()) return 0;
    readStageConfig(chapterId);
    if (readStageJson(chapterId) == 0) {
        save2EmptyStageStr(chapterId);
        parseStageJson(chapterId);
    }
    return 1;
}

int Chapter::readStageJson(int chapterId) {
    SaveFile& file = stageFile(chapterId);
    return file.load() ? parseStageJson(chapterId) : 0;
}

int Chapter::parseStageJson(int chapterId) {
    auto it = m_stageFiles.find(chapterId);
    if (it == m_stageFiles.end()) return 0;
    Document doc;
    // A document that fails to open leaves both maps describing the chapter parsed before.
    if (!it->second.open(doc)) return 0;
    stageSaveMap.clear();
    stagePosMap.clear();
    int pos = 0;
    for (const auto& e : doc.GetArray()) {
        __STAGE_SAVE_DATA d{.stageId = savejson::getInt(e, "stageId"),
                            .star1 = savejson::getInt(e, "star1"),
                            .star2 = savejson::getInt(e, "star2"),
                            .star3 = savejson::getInt(e, "star3"),
                            .open = savejson::getInt(e, "open") == 1};
        stageSaveMap[d.stageId] = d;
        // Remembers the element index because stage ids need not start at 1: stages 41, 42, 43 get
        // positions 0, 1, 2, which stageElement uses to reach them without a search.
        stagePosMap[d.stageId] = pos++;
    }
    return 1;
}

void Chapter::save2EmptyStageStr(int chapterId) {
    SaveFile& file = stageFile(chapterId);
    // Always rebuilt: a damaged stage file is replaced by the defaults.
    file.setText({});
    file.buildDefaults(
        [this](Document& doc) {
            bool first = true;
            for (const auto& [id, row] : stageConfigMap) {
                auto& e = savejson::appendObject(doc);
                savejson::setInt(doc, e, "stageId", id);
                savejson::setInt(doc, e, "star1", 0);
                savejson::setInt(doc, e, "star2", 0);
                savejson::setInt(doc, e, "star3", 0);
                savejson::setInt(doc, e, "open", first ? 1 : 0);
                first = false;
            }
        },
        true);
}

void Chapter::saveStageJson(int chapterId) {
    auto it = m_stageFiles.find(chapterId);
    if (it != m_stageFiles.end()) it->second.write();
}

rapidjson::Value* Chapter::stageElement(Document& doc, int stageId) const {
    auto pos = stagePosMap.find(stageId);
    if (pos == stagePosMap.end()) return nullptr;
    auto* e = savejson::elementAt(doc, pos->second);
    return e != nullptr && savejson::getInt(*e, "stageId") == stageId ? e : nullptr;
}

void Chapter::boundsStar(int chapterId, int stageId, const int stars[3]) {
    auto it = m_stageFiles.find(chapterId);
    if (it == m_stageFiles.end() || stars == nullptr) return;
    it->second.change([&](Document& doc) {
        auto* e = stageElement(doc, stageId);
        if (e == nullptr) return model::kNoData;  // not a stage of the chapter parsed last
        __STAGE_SAVE_DATA& d = stageSaveMap[stageId];
        int* fields[3] = {&d.star1, &d.star2, &d.star3};
        for (int i = 1; i <= 3; ++i) {
            const std::string key = GameUtils::format("star%d", i);
            *fields[i - 1] = savejson::getInt(*e, key) | stars[i - 1];
            savejson::setInt(doc, *e, key, *fields[i - 1]);
        }
        return model::kDone;
    });
}

void Chapter::updateStageInfo(int chapterId, int stageId) {
    auto file = m_stageFiles.find(chapterId);
    if (file == m_stageFiles.end() || file->second.empty()) return;  // never loaded
    // Stage ids within a chapter have to be consecutive, as the next stage is taken to be stageId
    // + 1. If that id is absent from stageSaveMap, the won stage was the last: after 43 in a set
    // of 41 to 43, 44 is missing and the next chapter opens. The maps must belong to this chapter.
    auto next = stageSaveMap.find(model::add(stageId, 1));
    if (next == stageSaveMap.end()) {
        openChapter(model::add(chapterId, 1));
        return;
    }
    if (next->second.open) return;
    file->second.change([&](Document& doc) {
        auto* e = stageElement(doc, model::add(stageId, 1));
        if (e == nullptr) return model::kNoData;
        savejson::setInt(doc, *e, "open", 1);
        next->second.open = true;
        return model::kDone;
    });
}

int Chapter::getChapterStarCount() const {
    int count = 0;
    for (const auto& [id, d] : stageSaveMap) {
        // The count covers the chapter parsed last; closed stages add nothing, and a star field
        // adds 1 only when it is exactly 1.
        if (!d.open) continue;
        count += (d.star1 == 1) + (d.star2 == 1) + (d.star3 == 1);
    }
    return count;
}
