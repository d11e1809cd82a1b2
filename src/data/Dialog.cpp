/*
 * Loads one dialogue's group, segment and line rows and steps a cursor through them.
 * readDialogConfig has to run first: it fills the three maps in that order, since the group names
 * the first segment and the segments bound the lines to keep. getNextLine then moves by those rows
 * alone, without touching the files. The static id tables double as loaded flags, so an empty one
 * is read again when another group or file is asked for.
 */
#include "data/Dialog.h"

#include "services/GameReader.h"
#include "services/GameUtils.h"

IdTable Dialog::groupConfigIdTable;
IdTable Dialog::segConfigIdTable;
IdTable Dialog::lineConfigIdTable;

namespace {

// Builds idTable on keyColumn when it is empty and returns the table's document (null when the
// file is missing or does not parse).
const rapidjson::Document* openTable(const std::string& file, const char* keyColumn, IdTable& idTable) {
    const rapidjson::Document* doc = GameReader::getDocInstance(file);
    if (doc && idTable.empty()) GameReader::initIdTable(doc, keyColumn, idTable);
    return doc;
}

template <class Fn> void forEachIndexedRow(const rapidjson::Document* doc, const IdTable& idTable, Fn&& fn) {
    if (!doc || !doc->IsArray()) return;
    const auto rows = static_cast<std::size_t>(doc->Size());
    // Stops at the shorter of the two sizes, so an empty id table visits no row.
    for (std::size_t i = 0; i < idTable.size() && i < rows; ++i)
        fn(ConfigRow((*doc)[static_cast<rapidjson::SizeType>(i)]));
}

// Returns a copy, so callers can hold a row while the map changes.
template <class Map> typename Map::mapped_type findOr(const Map& map, int id) {
    const auto it = map.find(id);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

}  // namespace

Dialog::Dialog() {
    groupConfigIdTable.clear();
    segConfigIdTable.clear();
    lineConfigIdTable.clear();
}

__DIALOG_GROUP_CONFIG Dialog::getGroup(int id) const { return findOr(m_groupMap, id); }
__DIALOG_SEG_CONFIG Dialog::getSeg(int id) const { return findOr(m_segMap, id); }
__DIALOG_LINE_CONFIG Dialog::getLine(int id) const { return findOr(m_lineMap, id); }

void Dialog::readDialogConfig(int fileNo, int groupId) {
    if (fileNo == m_fileId) {
        if (groupId == m_groupId) return;  // same dialogue: keep the cursor
        // The group rows cover the whole file and stay valid. The line rows are picked for one
        // group only, so their table must be emptied or the new group's lines would not be read.
        segConfigIdTable.clear();
        lineConfigIdTable.clear();
    } else {
        groupConfigIdTable.clear();
        segConfigIdTable.clear();
        lineConfigIdTable.clear();
        m_fileId = fileNo;
    }

    if (groupConfigIdTable.empty()) {
        const auto* doc =
            openTable(GameUtils::format("data/dialog/dialog%d_group.json", fileNo), "dialogId", groupConfigIdTable);
        forEachIndexedRow(doc, groupConfigIdTable, [this](const ConfigRow& row) {
            __DIALOG_GROUP_CONFIG g;
            g.dialogId = row.getInt("dialogId");
            g.segCount = row.getInt("segCount");
            g.startSeg = row.getInt("startSeg");
            m_groupMap[g.dialogId] = g;
        });
    }
    m_groupId = groupId;
    const __DIALOG_GROUP_CONFIG group = getGroup(groupId);
    m_segId = group.startSeg;

    if (segConfigIdTable.empty()) {
        const auto* doc =
            openTable(GameUtils::format("data/dialog/dialog%d_seg.json", fileNo), "segId", segConfigIdTable);
        forEachIndexedRow(doc, segConfigIdTable, [this](const ConfigRow& row) {
            __DIALOG_SEG_CONFIG s;
            s.segId = row.getInt("segId");
            s.face = row.getString("face");
            s.direct = row.getString("direct") == "1";
            s.dialogName = row.getString("dialogName");
            s.startLine = row.getInt("startLine");
            s.lineCount = row.getInt("lineCount");
            m_segMap[s.segId] = s;
        });
    }
    m_lineId = getSeg(m_segId).startLine;

    if (lineConfigIdTable.empty()) {
        // Only the lines of this group's segments are kept.
        const int first = getSeg(group.startSeg).startLine;
        const __DIALOG_SEG_CONFIG last = getSeg(group.startSeg + group.segCount - 1);
        const long long end = static_cast<long long>(last.startLine) + last.lineCount;
        const auto* doc =
            openTable(GameUtils::format("data/dialog/dialog%d_line.json", fileNo), "lineId", lineConfigIdTable);
        forEachIndexedRow(doc, lineConfigIdTable, [&](const ConfigRow& row) {
            const int id = row.getInt("lineId");
            if (id < first || id >= end) return;
            m_lineMap[id] = __DIALOG_LINE_CONFIG{.lineId = id, .content = row.getString("content")};
        });
    }
}

int Dialog::getNextLine() {
    // ">=" rather than equality: with a missing group or segment row (zeros) the cursor would
    // otherwise never meet the end and the dialogue would run on for ever.
    const __DIALOG_SEG_CONFIG seg = getSeg(m_segId);
    if (static_cast<long long>(m_lineId) + 1 >= static_cast<long long>(seg.startLine) + seg.lineCount) {
        const __DIALOG_GROUP_CONFIG group = getGroup(m_groupId);
        if (static_cast<long long>(m_segId) + 1 >= static_cast<long long>(group.startSeg) + group.segCount) return 0;
        ++m_segId;
        m_lineId = getSeg(m_segId).startLine;
        return 1;
    }
    ++m_lineId;
    return 1;
}
