// Splitting a path into its folder and its name, at the separators the system uses.
#include <string>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/OsInterface.h"

namespace platform {

std::pair<std::u16string, std::u16string> SplitPath(const std::u16string& path) {
  std::size_t start = path.size();
  while (start > 0 && !os::IsPathSeparator(path[start - 1])) --start;
  return {path.substr(0, start), path.substr(start)};
}

}  // namespace platform
