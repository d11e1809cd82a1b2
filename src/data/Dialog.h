#pragma once
// Dialogue cursor over the read-only dialogue scripts (no save file). A dialogue file n is three
// tables: "data/dialog/dialog<n>_group.json" (groups of consecutive segments),
// "..._seg.json" (one speaker and portrait over consecutive lines) and "..._line.json".
// The hall rules load a group, show the current line and ask for the next one on each tap.
#include "services/Singleton.h"
#include "data/ModelBase.h"

#include <map>
#include <string>

struct __DIALOG_GROUP_CONFIG {
    int dialogId = 0;  // group id
    int segCount = 0;  // segments startSeg .. startSeg + segCount - 1
    int startSeg = 0;
};

struct __DIALOG_SEG_CONFIG {
    int segId = 0;
    std::string face;        // speaker portrait
    bool direct = false;     // speaker on the right-hand side ("direct" is exactly "1")
    std::string dialogName;  // speaker name
    int startLine = 0;       // lines startLine .. startLine + lineCount - 1
    int lineCount = 0;
};

struct __DIALOG_LINE_CONFIG {
    int lineId = 0;
    std::string content;  // the spoken text
};

class Dialog : public Singleton<Dialog> {
public:
    Dialog();
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    [[nodiscard]] virtual int getLineId() const { return m_lineId; }
    [[nodiscard]] virtual int getSegId() const { return m_segId; }
    [[nodiscard]] virtual int getGroupId() const { return m_groupId; }
    [[nodiscard]] virtual int getFileId() const { return m_fileId; }
    [[nodiscard]] virtual int getMissionId() const { return m_missionId; }
    virtual void setMissionId(int id) { m_missionId = id; }

    // Loads what is missing of file fileNo and puts the cursor on group groupId's first line.
    // The same file and group again leaves the cursor where it is (the dialogue is not restarted).
    void readDialogConfig(int fileNo, int groupId);
    // Moves to the next line of the group: 1 moved, 0 the dialogue is over (cursor stays).
    // A group or segment without a row ends the dialogue instead of running on.
    int getNextLine();

    // Rows of the loaded file; ids without a row read as rows of zeros and empty texts.
    [[nodiscard]] const std::map<int, __DIALOG_LINE_CONFIG>& getLineMap() const { return m_lineMap; }
    [[nodiscard]] const std::map<int, __DIALOG_SEG_CONFIG>& getSegMap() const { return m_segMap; }
    [[nodiscard]] const std::map<int, __DIALOG_GROUP_CONFIG>& getGroupMap() const { return m_groupMap; }
    [[nodiscard]] __DIALOG_GROUP_CONFIG getGroup(int id) const;
    [[nodiscard]] __DIALOG_SEG_CONFIG getSeg(int id) const;
    [[nodiscard]] __DIALOG_LINE_CONFIG getLine(int id) const;

    // Empty = that table of the current file is not loaded.
    static IdTable groupConfigIdTable;
    static IdTable segConfigIdTable;
    static IdTable lineConfigIdTable;

private:
    std::map<int, __DIALOG_LINE_CONFIG> m_lineMap;
    std::map<int, __DIALOG_SEG_CONFIG> m_segMap;
    std::map<int, __DIALOG_GROUP_CONFIG> m_groupMap;
    int m_lineId = -1;
    int m_segId = -1;
    int m_groupId = -1;
    int m_fileId = -1;
    int m_missionId = 0;  // the story mission that started the dialogue
};
