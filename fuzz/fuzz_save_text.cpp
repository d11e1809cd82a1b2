// Save files: stored text -> decode -> JSON parse, as a model's save file of either kind; and any
// text encoded then decoded comes back (up to the zero bytes the padding adds at its end).
#include "FuzzSupport.h"
#include "data/ModelBase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpEngine();
    const std::string stored = fuzzsupport::text(data, size);
    eng::json::Document doc;
    (void)eng::json::parse(doc, decode(stored));
    for (SaveKind kind : {SaveKind::Object, SaveKind::Array}) {
        SaveFile file("fuzz.json", kind);
        file.setText(stored);
        SaveFile::Document opened;
        if (file.open(opened)) (void)eng::json::toString(opened);
    }
    std::string expected = stored;
    while (!expected.empty() && expected.back() == '\0') expected.pop_back();
    if (decode(encode(stored)) != expected) __builtin_trap();
    return 0;
}
