/*
 * Timed events are held in memory under their ids, and the events and the login time are stored as
 * encoded JSON in two files in the writable folder. readFlagJson has to run before save2FlagJson
 * will write. Ending an event takes two steps: invalidEvent marks it, and removeDeadEvent later
 * erases what is marked.
 */
#include "control/GameTime.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "services/Cipher.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"

namespace {
std::string writablePath(const char* name) { return eng::FileUtils::getInstance().getWritablePath() + name; }
}  // namespace

void GameTime::addEvent(T2LProtocol id, std::uint64_t due) {
    // Replaces the whole entry, so adding an id again moves its due time and revives it if it was
    // marked invalid.
    m_events[id] = __TIME_EVENT{.time = due, .event = id, .valid = true};
}

void GameTime::invalidEvent(T2LProtocol id) {
    auto it = m_events.find(id);
    // Nothing is erased here: find still returns the entry, while isWaiting already says false.
    if (it != m_events.end()) it->second.valid = false;
}

bool GameTime::removeDeadEvent() {
    const auto before = m_events.size();
    std::erase_if(m_events, [](const auto& entry) { return !entry.second.valid; });
    return m_events.size() != before;
}

// The pointer leads into m_events, so don't keep it across removeDeadEvent or a read, which erase
// entries.
const __TIME_EVENT* GameTime::find(T2LProtocol id) const {
    auto it = m_events.find(id);
    return it == m_events.end() ? nullptr : &it->second;
}

bool GameTime::isWaiting(T2LProtocol id) const {
    const __TIME_EVENT* e = find(id);
    return e != nullptr && e->valid;
}

bool GameTime::save2FlagJson() {
    if (!m_read) {
        // Writing now would replace the stored events with whatever little is in memory.
        eng::log("GameTime: timed events not read yet, \"%s\" left as it is", kFlagFile);
        return false;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    // The valid flag is not stored and reading marks every entry valid, so call removeDeadEvent
    // before saving to keep dead events out of the file. One event gives, before encoding,
    // [{"event":3,"time":500}].
    for (const auto& [id, e] : m_events) {
        writer.StartObject();
        writer.Key("event");
        writer.Int(static_cast<int>(id));
        writer.Key("time");
        writer.Uint64(e.time);
        writer.EndObject();
    }
    writer.EndArray();
    const std::string text = encode(std::string(buffer.GetString(), buffer.GetSize()));
    if (!eng::FileUtils::getInstance().writeStringToFile(text, writablePath(kFlagFile))) {
        eng::logError("GameTime: could not write \"%s\"", kFlagFile);
        return false;
    }
    return true;
}

void GameTime::readFlagJson() {
    m_events.clear();
    // Set before the file is looked at, so a missing or unreadable file also allows saving; the
    // next save then writes what is in memory.
    m_read = true;
    const std::string path = writablePath(kFlagFile);
    const auto& files = eng::FileUtils::getInstance();
    if (!files.isFileExist(path)) return;
    if (!parseFlagJson(files.getStringFromFile(path))) eng::log("GameTime: \"%s\" unreadable, starting empty", kFlagFile);
}

bool GameTime::parseFlagJson(const std::string& text) {
    // Cleared before any check, so a failed parse leaves no events rather than the old ones.
    m_events.clear();
    if (text.empty()) return false;
    eng::json::Document doc;
    if (!eng::json::parse(doc, decode(text)) || !doc.IsArray()) return false;
    for (const auto& item : doc.GetArray()) {
        if (!item.IsObject()) continue;
        const auto id = static_cast<T2LProtocol>(eng::json::getInt(item, "event"));
        const std::uint64_t due = eng::json::getUint64(item, "time");
        // A repeated id keeps its last entry: event 3 with time 10 and then 20 ends as one event
        // due at 20.
        m_events[id] = __TIME_EVENT{.time = due, .event = id, .valid = true};
    }
    return true;
}

// Removes the file only; the events in memory stay, and a later save writes them out again.
void GameTime::deleteFlagJson() {
    const std::string path = writablePath(kFlagFile);
    auto& files = eng::FileUtils::getInstance();
    if (files.isFileExist(path)) files.removeFile(path);
}

bool GameTime::save2LoginJson(std::uint64_t loginTime) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("login_time");
    writer.Uint64(loginTime);
    writer.EndObject();
    // Taken over before the write, so the new time holds in memory even when the result is false.
    m_loginTime = loginTime;
    return eng::FileUtils::getInstance().writeStringToFile(encode(buffer.GetString()), writablePath(kLoginFile));
}

void GameTime::readLoginJson() {
    const std::string path = writablePath(kLoginFile);
    const auto& files = eng::FileUtils::getInstance();
    // With no file, or one that doesn't parse, the login time in memory stays as it was.
    if (files.isFileExist(path)) parseLoginJson(files.getStringFromFile(path));
}

bool GameTime::parseLoginJson(const std::string& text) {
    if (text.empty()) return false;
    eng::json::Document doc;
    // The time is assigned only after this check, so unlike parseFlagJson a failed parse changes
    // nothing.
    if (!eng::json::parse(doc, decode(text)) || !doc.IsObject()) return false;
    m_loginTime = eng::json::getUint64(doc, "login_time");
    return true;
}

void GameTime::deleteLoginJson() {
    const std::string path = writablePath(kLoginFile);
    auto& files = eng::FileUtils::getInstance();
    if (files.isFileExist(path)) files.removeFile(path);
}
