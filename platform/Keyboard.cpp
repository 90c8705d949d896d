// The Escape key, with a stand-in for tests.
#include "platform/Keyboard.h"

#include <mutex>
#include <utility>

#include "platform/OsInterface.h"

namespace platform {
namespace {

std::mutex gStandInMutex;
std::function<bool()> gStandIn;

}  // namespace

bool EscapeKeyDown() {
  std::function<bool()> standIn;
  {
    std::lock_guard<std::mutex> lock(gStandInMutex);
    standIn = gStandIn;
  }
  return standIn ? standIn() : os::OsEscapeKeyDown();
}

void SetEscapeKeyStandIn(std::function<bool()> standIn) {
  std::lock_guard<std::mutex> lock(gStandInMutex);
  gStandIn = std::move(standIn);
}

}  // namespace platform
