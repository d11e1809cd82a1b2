#include "services/StringData.h"

#include "engine/io/Plist.h"

StringData::StringData() { init(); }

StringData* StringData::shared() {
    // Function-local so the table exists from the first look-up and is destroyed at exit.
    static StringData table;
    return &table;
}

int StringData::init() {
    m_strings.clear();
    const eng::ValueMap dict = eng::plist::readDictionary("data/strings.plist");
    for (const auto& [key, value] : dict) {
        const std::string raw = value.asString();
        // Each backslash-n pair becomes a line break. A line break cannot start a new pair, so one
        // left-to-right pass equals searching again from the start after every replacement.
        std::string text;
        text.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += raw[i];
            }
        }
        m_strings[key] = std::move(text);
    }
    return 1;
}

const std::string& StringData::stringFromKey(const std::string& key) {
    return m_strings[key];  // a missing key is remembered with an empty text
}

void StringData::reloadForTests() { shared()->init(); }
