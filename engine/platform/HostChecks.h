#pragma once
// Checks of the folders and files a command line names, made before the first frame so a bad
// path is a clear error instead of a game that waits or silently loses its saves. Each returns
// "" when the path is usable, else an error naming the path and the cause.
#include <string>
#include <vector>

namespace eng {

// An existing folder, not empty, holding each of needed (names relative to it).
[[nodiscard]] std::string checkResourceFolder(const std::string& dir, const std::vector<std::string>& needed = {});
[[nodiscard]] std::string checkScriptFile(const std::string& path);
// Creates the folder when missing, then writes and removes a probe file in it (named like a
// temporary file, so a run killed meanwhile leaves nothing the next start does not remove).
[[nodiscard]] std::string checkSaveFolder(const std::string& dir);
// The same for any folder the program writes to; what names it in the error ("shots folder").
[[nodiscard]] std::string checkWritableFolder(const std::string& dir, const std::string& what);

} // namespace eng
