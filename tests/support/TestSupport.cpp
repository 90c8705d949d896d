#include "TestSupport.h"

namespace testsupport {

std::vector<std::u16string> Queued(const TJGdata& jg) {
  std::vector<std::u16string> lines;
  for (int32_t k = 0; k < jg.t_MemN; ++k) lines.emplace_back(jg.t_Mem[k]);
  return lines;
}

}  // namespace testsupport
