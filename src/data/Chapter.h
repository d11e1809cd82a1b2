#pragma once
// The campaign: chapters with their three star boxes ("chapter.json", element i - 1 holds chapter
// i) and, per entered chapter, its stages with stars and open flags ("chapter%d.json", element =
// the stage's position). Also reads the stage rows of any stage set: a campaign chapter, or 100
// abyss, 200 tower, 300 arena. The stage map holds the one set read last.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <array>
#include <map>
#include <string>

// One reward of a star box: kind and amount (kinds as in the reward triples).
struct ChapterBoxBound {
    int type = 0;   // reward kind
    int count = 0;  // amount
};

struct __CHAPTER_CONFIG {
    int id = 0;                             // chapter id
    std::string name;                       // display name
    std::string img;                        // chapter picture
    int next = 0;                           // following chapter
    std::array<ChapterBoxBound, 9> bound{}; // box b's reward k at index 3 (b - 1) + (k - 1)
};

struct __CHAPTER_SAVE_DATA {
    int chapterId = 0;
    int box1 = 0;       // -1 no such box, 0 not reached, 1 can be opened, 2 opened
    int box2 = 0;
    int box3 = 0;
    bool open = false;  // the chapter is open
};

struct __STAGE_CONFIG {
    int id = 0;               // stage id
    std::string name;
    std::string img;
    std::string icon;
    std::string music;
    int chapter_id = 0;       // stage set: chapter id, or 100 abyss, 200 tower, 300 arena
    int bounds_gold = 0;      // reward of every win
    int bounds_exp = 0;
    int first_gold = 0;       // extra reward of the first win
    int first_exp = 0;
    int star_second = 0;      // star thresholds, judged by the battle logic
    int star_hp_per = 0;
    int star_use_bottle = 0;
    int cost_VIT = 0;         // stamina cost
};

struct __STAGE_SAVE_DATA {
    int stageId = 0;
    int star1 = 0;      // 0 or 1 each
    int star2 = 0;
    int star3 = 0;
    bool open = false;
};

class Chapter final : public Singleton<Chapter> {
public:
    Chapter();

    virtual std::string getCoreStr() const { return m_core.text(); }
    virtual int getCurrChapter() const { return m_currChapter; }
    virtual void setCurrChapter(int id) { m_currChapter = id; }

    // "data/tarpu_chapter.json": rebuilds its id table every time.
    void readConfigFile();
    // Replaces the stage map with the rows of "data/tarpu_stage.json" of one stage set.
    void readStageConfig(int setId);

    // "chapter.json" (array); defaults built in memory, written with the first change.
    int readJson();
    int parseJson();
    void save2EmptyCoreStr();
    void save2Json() { m_core.write(); }
    // Removes "chapter.json" and every configured chapter's stage file.
    void deleteJson();

    // 0 when the chapter is not configured; else reads its stage set and its stage file (built
    // and written when missing or damaged) and returns 1.
    int enterChapter(int chapterId);
    int readStageJson(int chapterId);
    int parseStageJson(int chapterId);
    // Builds the default stage file from the stage map, always, and writes it.
    void save2EmptyStageStr(int chapterId);
    void saveStageJson(int chapterId);

    void openChapter(int chapterId);
    void enableStarBox(int chapterId, int box);
    // 0 opened, 2 the box is not available, 1 no data (also a box outside 1..3 or a chapter
    // without an element).
    int openStarBox(int chapterId, int box);
    // ORs the stars of a won stage into its saved stars (a star once earned stays earned).
    void boundsStar(int chapterId, int stageId, const int stars[3]);
    // Opens the stage after a won one, or the next chapter after the last stage.
    void updateStageInfo(int chapterId, int stageId);

    [[nodiscard]] int getChapterStarCount() const;
    [[nodiscard]] int getMaxChapterId() const;
    [[nodiscard]] std::string getChapterImg(int chapterId) const;
    // The encoded text of a chapter's stage file; empty when it was never loaded.
    [[nodiscard]] std::string getStageStr(int chapterId) const;

    static inline std::map<int, __CHAPTER_CONFIG> configMap;
    static inline std::map<int, __CHAPTER_SAVE_DATA> saveMap;
    static inline IdTable configIdTable;
    static inline IdTable stageConfigIdTable;

    std::map<int, __STAGE_CONFIG> stageConfigMap;   // the stage set read last
    std::map<int, __STAGE_SAVE_DATA> stageSaveMap;  // the chapter parsed last
    std::map<int, int> stagePosMap;                 // stage id -> element index, same chapter

private:
    SaveFile& stageFile(int chapterId);
    // The stage's element in a chapter document, or nullptr when the stage has no position or
    // the element there holds another stage.
    rapidjson::Value* stageElement(SaveFile::Document& doc, int stageId) const;
    // Moves a star box's saved state from `from` to from + 1: 0 done, 2 the box is in another
    // state, 1 no data (also a box outside 1..3 or a chapter without an element).
    int stepStarBox(int chapterId, int box, int from);

    int m_currChapter = 0;
    SaveFile m_core{"chapter.json", SaveKind::Array};
    std::map<int, SaveFile> m_stageFiles;  // chapter id -> "chapter%d.json"
};
