#pragma once
// The table of timed events, one per id in ascending id order, and its file "flag_time.json"
// in the writable directory (the encoded compact JSON array [{"event":id,"time":due}, ...]).
// The valid flag lives only in memory.
#include <cstdint>
#include <map>
#include <string>

#include "services/Singleton.h"
#include "control/T2LProtocol.h"

class GameTime : public Singleton<GameTime> {
public:
    using Table = std::map<T2LProtocol, __TIME_EVENT>;

    // Sets the entry of id to {due, id, valid}, inserting it or replacing what was there.
    void addEvent(T2LProtocol id, std::uint64_t due);
    // Clears the valid flag of the entry of id; an absent id is left alone.
    void invalidEvent(T2LProtocol id);
    // Erases every entry whose valid flag is clear; true when any was erased.
    bool removeDeadEvent();

    // The entry of id, or nullptr when absent.
    [[nodiscard]] const __TIME_EVENT* find(T2LProtocol id) const;
    // Present and valid: scheduled and neither fired nor stopped since.
    [[nodiscard]] bool isWaiting(T2LProtocol id) const;
    [[nodiscard]] const Table& events() const { return m_events; }

    // Writes the whole table. Refused (false, logged) until readFlagJson has run once, so an
    // early save never wipes the stored events; a failed write is logged and returns false.
    bool save2FlagJson();
    // Empties the table and loads it from the file when it exists; a damaged file leaves the
    // table empty. Allows saving from then on.
    void readFlagJson();
    // Decodes and parses a file's text into the table; false (table empty) when the text is
    // empty, undecodable, not JSON or not an array.
    bool parseFlagJson(const std::string& text);
    void deleteFlagJson();
    [[nodiscard]] bool hasRead() const { return m_read; }

    // "login_time.json" {"login_time": seconds}; kept for completeness, nothing calls them.
    bool save2LoginJson(std::uint64_t loginTime);
    void readLoginJson();
    bool parseLoginJson(const std::string& text);
    void deleteLoginJson();
    [[nodiscard]] std::uint64_t getLoginTime() const { return m_loginTime; }

    static constexpr const char* kFlagFile = "flag_time.json";
    static constexpr const char* kLoginFile = "login_time.json";

private:
    Table m_events;
    bool m_read = false;            // readFlagJson has run
    std::uint64_t m_loginTime = 0;  // from "login_time.json"
};
