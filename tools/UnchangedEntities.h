// The entities a tool gave back unchanged: what `jwtool svg --over` draws as the input has it.
#pragma once

#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace tools {

// Which entries of a tool's output equal an entity of its input (the output's index order).
// Two entities of one kind are the same when their operands and the attributes the kind
// carries are equal (the polyline a line belongs to and its indicated point are not compared:
// a tool's output numbers its polylines afresh).
std::vector<bool> UnchangedEntries(const TJGdata& input, const TJGdata& output);

}  // namespace tools
