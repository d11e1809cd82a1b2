#pragma once
// Shared machinery of the player-data models.
//
//  - IdTable, ConfigRow, forEachConfigRow, readConfigMap: reading a configuration table
//    (a JSON array under data/) into a map of row records, through a static id table that
//    is built once; readPackageRow, packageRowIds: the reward-package tables several models share.
//  - SaveFile: one save file of a model. Its encoded text is the master copy of the saved
//    state; every change parses it, edits the document, and replaces it (see change()).
//  - savejson: editing save documents (members set or added, array elements by position).
//  - model: status codes and the clamped arithmetic every model uses.
//
// A model holds one SaveFile per file and keeps the names its design gives as thin members
// (Account::readJson, Account::save2EmptyCoreStr, ...) over these calls.
#include "engine/io/Json.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Row id -> index of the row in its table's array.
using IdTable = std::map<int, int>;

namespace model {

// Status codes of the model operations: 0 done, 1 no data; 2 and up are per-operation refusals.
inline constexpr int kDone = 0;
inline constexpr int kNoData = 1;

// a + b, saturated at the int range (saved amounts must never wrap).
[[nodiscard]] int add(int a, int b);
// max(floor, a + b), saturated like add(): the clamp of every amount a change lowers.
[[nodiscard]] int addFloor(int a, int b, int floor = 0);

} // namespace model

// One row (an object) of a configuration table. Missing keys read as 0 or an empty text.
// Lives only as long as the table's document, which GameReader keeps for the whole process.
class ConfigRow {
public:
    explicit ConfigRow(const eng::json::JValue& row) : m_row(row) {}

    [[nodiscard]] int getInt(const char* key) const;
    [[nodiscard]] int getInt(const std::string& key) const { return getInt(key.c_str()); }
    [[nodiscard]] float getFloat(const char* key) const;
    [[nodiscard]] std::string getString(const char* key) const;
    [[nodiscard]] std::string getString(const std::string& key) const { return getString(key.c_str()); }
    // True only when the key holds the number 1 (flags such as "open").
    [[nodiscard]] bool isOne(const char* key) const { return getInt(key) == 1; }
    [[nodiscard]] const eng::json::JValue& value() const { return m_row; }

private:
    const eng::json::JValue& m_row;
};

// Walks a configuration table: gets its document from GameReader (parsed once per process),
// builds idTable on "id" when it is empty, then calls fn for rows 0 .. idTable.size() - 1 in
// array order. With repeated ids the id table is shorter than the table, so the last rows are
// not visited. A missing or unparsable table visits nothing. Returns the number of rows visited.
int forEachConfigRow(const std::string& file, IdTable& idTable, const std::function<void(const ConfigRow&)>& fn);

// Clears out, then stores readRow(row) under each visited row's "id" (a later row with the same
// id replaces an earlier one). readRow: Config(const ConfigRow&).
template <class Config, class ReadRow>
void readConfigMap(const std::string& file, IdTable& idTable, std::map<int, Config>& out, ReadRow&& readRow) {
    out.clear();
    forEachConfigRow(file, idTable, [&](const ConfigRow& row) { out[row.getInt("id")] = readRow(row); });
}

// A row of a reward-package table: its "id", the "package_id" it belongs to and one reward
// ("bound_type", "bound_id", "bound_count"). Package: a record with those five int fields.
template <class Package>
[[nodiscard]] Package readPackageRow(const ConfigRow& row) {
    Package c;
    c.id = row.getInt("id");
    c.package_id = row.getInt("package_id");
    c.bound_type = row.getInt("bound_type");
    c.bound_id = row.getInt("bound_id");
    c.bound_count = row.getInt("bound_count");
    return c;
}

// Clears out, then lists the ids (ascending) of the rows whose package_id is packageId.
template <class Package>
void packageRowIds(const std::map<int, Package>& rows, int packageId, std::vector<int>& out) {
    out.clear();
    for (const auto& [id, row] : rows) {
        if (row.package_id == packageId) out.push_back(id);
    }
}

// Which JSON kind a save document must have.
enum class SaveKind { Object, Array };

// One save file: "<writable path><file name>", holding the Base64 text of the AES-encrypted JSON.
// The in-memory encoded text is the master copy; empty means the model has no data.
// Failures (no data, damaged text, failed write) never throw: they are results, logged once.
class SaveFile {
public:
    using Document = eng::json::Document;

    SaveFile(std::string fileName, SaveKind kind) : m_fileName(std::move(fileName)), m_kind(kind) {}

    [[nodiscard]] const std::string& fileName() const { return m_fileName; }
    [[nodiscard]] SaveKind kind() const { return m_kind; }
    [[nodiscard]] const std::string& text() const;  // the encoded master copy
    [[nodiscard]] bool empty() const { return !m_encodePending && m_text.empty(); }
    void setText(std::string encoded);
    [[nodiscard]] std::string path() const;  // writable directory + file name
    [[nodiscard]] bool fileExists() const;

    // The first half of readJson: when the file exists, its whole text becomes the master copy
    // and true is returned (the caller then returns its parse result); otherwise false and the
    // text is left as it was.
    bool load();

    // Decodes the master copy and parses it into doc. False when the text is empty, does not
    // parse, or (checkKind) is not of this file's kind; doc is then unusable.
    [[nodiscard]] bool open(Document& doc, bool checkKind = true) const;

    // Serialises doc compactly (never cut, whatever its length), encodes it and makes it the
    // master copy; commit() also marks the file dirty (see write()).
    void store(const eng::json::JValue& doc);
    void commit(const eng::json::JValue& doc) {
        store(doc);
        write();
    }

    // save2Json: marks the file dirty with the master copy as its content; the engine writes it
    // at the end of the frame (eng::flushPendingWrites), through a temporary file renamed into
    // place, so a failed write leaves the previous file whole (one log line). Memory and the
    // master copy keep the change either way; reads of the file see it at once.
    void write() const;
    // deleteJson: removes the file when it exists.
    void remove() const;

    // Defaults builder: only when the text is empty, fill builds the default document (doc arrives
    // as an empty object or array of this file's kind), which is stored, and written when
    // writeNow. Returns true when the defaults were built.
    bool buildDefaults(const std::function<void(Document& doc)>& fill, bool writeNow);

    // The change cycle: open (false -> kNoData, nothing written), then fn reads the current values
    // from the document, checks its rule and edits the document and the model's fields. When fn
    // returns kDone the document is committed (stored and marked dirty); any other code is returned
    // without writing.
    int change(const std::function<int(Document& doc)>& fn, bool checkKind = true);

private:
    std::string m_fileName;
    SaveKind m_kind;
    // The master copy is kept as the plain JSON as well: a change then parses it without
    // decoding, and the encoded text is made only when something asks for it (text(), the
    // file's write at the end of the frame), once for all the changes a request makes.
    mutable std::string m_text;
    mutable std::string m_plain;
    mutable bool m_plainKnown = false;     // m_plain is the decoded master copy
    mutable bool m_encodePending = false;  // m_text lags behind m_plain
    mutable bool m_damageLogged = false;
};

// Editing save documents. Setters replace the member when present and add it otherwise, so a
// saved file missing a key gets it back instead of silently diverging from memory.
namespace savejson {

using Document = eng::json::Document;
using JValue = eng::json::JValue;

void setInt(Document& doc, JValue& obj, const char* key, int value);
void setInt(Document& doc, JValue& obj, const std::string& key, int value);
void setDouble(Document& doc, JValue& obj, const char* key, double value);
void setString(Document& doc, JValue& obj, const char* key, const std::string& value);

[[nodiscard]] inline int getInt(const JValue& obj, const char* key) { return eng::json::getInt(obj, key); }
[[nodiscard]] inline int getInt(const JValue& obj, const std::string& key) {
    return eng::json::getInt(obj, key.c_str());
}
[[nodiscard]] inline float getFloat(const JValue& obj, const char* key) { return eng::json::getFloat(obj, key); }
[[nodiscard]] inline std::string getString(const JValue& obj, const char* key) {
    return eng::json::getString(obj, key);
}

// The array element at index when the document is an array and that element is an object;
// nullptr otherwise (callers refuse with kNoData instead of touching another element).
[[nodiscard]] JValue* elementAt(Document& doc, long long index);
// The first object element whose key equals value; nullptr when none.
[[nodiscard]] JValue* findElement(Document& doc, const char* key, int value);
// Appends an empty object to the array document and returns it (for defaults builders).
JValue& appendObject(Document& doc);

} // namespace savejson
