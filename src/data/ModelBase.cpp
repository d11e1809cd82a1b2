/*
 * Turns configuration tables into row callbacks and keeps a model's saved state as both plain JSON
 * and encoded text. A change parses the plain JSON into a document, lets the caller edit it, then
 * stores the result and queues the file write. Encoding is put off: store() leaves the encoded
 * text stale behind a pending flag, and text() or the queued write encodes when the result is
 * needed. Replacing the text from outside goes the other way, dropping the plain copy so that the
 * next open() decodes again.
 */
#include "data/ModelBase.h"

#include "services/GameReader.h"
#include "services/Cipher.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace model {

namespace {
// The sum of two ints fits in 64 bits, so the clamp sees the true value: 2147483647 + 1 gives
// 2147483647 rather than a negative number.
int saturate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, lo, hi));
}
} // namespace

int add(int a, int b) { return saturate(static_cast<std::int64_t>(a) + b); }

int addFloor(int a, int b, int floor) { return std::max(floor, add(a, b)); }

} // namespace model

int ConfigRow::getInt(const char* key) const { return eng::json::getInt(m_row, key); }

float ConfigRow::getFloat(const char* key) const { return eng::json::getFloat(m_row, key); }

std::string ConfigRow::getString(const char* key) const { return eng::json::getString(m_row, key); }

int forEachConfigRow(const std::string& file, IdTable& idTable, const std::function<void(const ConfigRow&)>& fn) {
    const eng::json::Document* doc = GameReader::getDocInstance(file);
    if (doc == nullptr || !doc->IsArray()) return 0;
    if (idTable.empty()) GameReader::initIdTable(*doc, "id", idTable);
    // The id table is static and may come from an earlier read; never index past the rows.
    const std::size_t rows = std::min<std::size_t>(idTable.size(), doc->Size());
    for (std::size_t i = 0; i < rows; ++i) fn(ConfigRow((*doc)[static_cast<rapidjson::SizeType>(i)]));
    return static_cast<int>(rows);
}

std::string SaveFile::path() const { return eng::FileUtils::getInstance().getWritablePath() + m_fileName; }

bool SaveFile::fileExists() const { return eng::FileUtils::getInstance().isFileExist(path()); }

// Const for callers, yet it fills the cached text on the first call after store(); later calls
// return the same string until the next change.
const std::string& SaveFile::text() const {
    if (m_encodePending) {
        m_text = encode(m_plain);
        m_encodePending = false;
    }
    return m_text;
}

// Both flags must fall with the old JSON: a known plain copy would make open() parse the previous
// state, and a pending encode would make text() overwrite the new text.
void SaveFile::setText(std::string encoded) {
    m_text = std::move(encoded);
    m_plain.clear();
    m_plainKnown = false;
    m_encodePending = false;
}

bool SaveFile::load() {
    eng::FileUtils::Bytes bytes;
    if (!eng::FileUtils::getInstance().readFile(path(), bytes)) return false;
    setText(std::string(bytes.begin(), bytes.end()));
    // New content gets its own chance to report damage once.
    m_damageLogged = false;
    return true;
}

// The decoded text is kept even when parsing fails, so repeated calls neither decode again nor log
// again. A document of the wrong kind counts as damage too.
bool SaveFile::open(Document& doc, bool checkKind) const {
    if (empty()) return false;
    if (!m_plainKnown) {
        m_plain = decode(m_text);
        m_plainKnown = true;
    }
    bool ok = eng::json::parse(doc, m_plain);
    if (ok && checkKind) ok = (m_kind == SaveKind::Object) ? doc.IsObject() : doc.IsArray();
    if (!ok && !m_damageLogged) {
        m_damageLogged = true;
        eng::logWarning("%s: save data unreadable, the feature keeps no data", m_fileName.c_str());
    }
    return ok;
}

void SaveFile::store(const eng::json::JValue& doc) {
    m_plain = eng::json::toString(doc);
    m_plainKnown = true;
    m_encodePending = true;
}

// The pending branch copies JSON and key into the queued task, so later changes to this object do
// not alter it. The pending flag stays set, and text() still encodes for itself.
void SaveFile::write() const {
    auto& files = eng::FileUtils::getInstance();
    if (!m_encodePending) {
        files.queueWrite(m_text, path());
        return;
    }
    // Encoded when the file is written (or read), under the key of this change.
    files.queueWrite([plain = m_plain, key = __gAesContext] { return encode(plain, key); }, path());
}

void SaveFile::remove() const {
    if (fileExists()) eng::FileUtils::getInstance().removeFile(path());
}

bool SaveFile::buildDefaults(const std::function<void(Document& doc)>& fill, bool writeNow) {
    if (!empty()) return false;
    Document doc;
    if (m_kind == SaveKind::Object) {
        doc.SetObject();
    } else {
        doc.SetArray();
    }
    fill(doc);
    store(doc);
    if (writeNow) write();
    return true;
}

// A code other than kDone discards the edits to doc but does not undo changes fn made to the
// model's fields, so fn should finish its checks before touching those it cannot leave changed.
int SaveFile::change(const std::function<int(Document& doc)>& fn, bool checkKind) {
    Document doc;
    if (!open(doc, checkKind)) return model::kNoData;
    const int code = fn(doc);
    if (code == model::kDone) commit(doc);
    return code;
}

namespace savejson {

namespace {
void setValue(Document& doc, JValue& obj, const char* key, JValue&& value) {
    if (!obj.IsObject()) return;
    auto it = obj.FindMember(key);
    if (it != obj.MemberEnd()) {
        it->value = std::move(value);
    } else {
        // The key is copied into the document's allocator, so callers may pass a temporary string.
        obj.AddMember(JValue(key, doc.GetAllocator()), std::move(value), doc.GetAllocator());
    }
}
} // namespace

void setInt(Document& doc, JValue& obj, const char* key, int value) { setValue(doc, obj, key, JValue(value)); }

void setInt(Document& doc, JValue& obj, const std::string& key, int value) { setInt(doc, obj, key.c_str(), value); }

void setDouble(Document& doc, JValue& obj, const char* key, double value) { setValue(doc, obj, key, JValue(value)); }

void setString(Document& doc, JValue& obj, const char* key, const std::string& value) {
    JValue v(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), doc.GetAllocator());
    setValue(doc, obj, key, std::move(v));
}

// The index is checked at full width before it is narrowed, so a negative or huge value cannot
// wrap onto a real element.
JValue* elementAt(Document& doc, long long index) {
    if (!doc.IsArray() || index < 0 || index >= static_cast<long long>(doc.Size())) return nullptr;
    JValue& e = doc[static_cast<rapidjson::SizeType>(index)];
    return e.IsObject() ? &e : nullptr;
}

JValue* findElement(Document& doc, const char* key, int value) {
    if (!doc.IsArray()) return nullptr;
    for (auto& e : doc.GetArray()) {
        if (e.IsObject() && eng::json::getInt(e, key) == value) return &e;
    }
    return nullptr;
}

// The reference points into the array's own storage, which the next append may move: fill one
// element before adding another. A document of another kind loses its content and becomes an
// array.
JValue& appendObject(Document& doc) {
    if (!doc.IsArray()) doc.SetArray();
    doc.PushBack(JValue(rapidjson::kObjectType), doc.GetAllocator());
    return doc[doc.Size() - 1];
}

} // namespace savejson
