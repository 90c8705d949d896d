// The state of the Escape key, polled by long loops so the user can break them off.
#pragma once

#include <functional>

namespace platform {

// True while the Escape key is held down (Windows: GetAsyncKeyState; Linux: false unless a
// stand-in is installed).
bool EscapeKeyDown();

// Installs a stand-in that answers EscapeKeyDown on every platform (tests use it to press the
// key at a chosen moment); an empty function removes it.
void SetEscapeKeyStandIn(std::function<bool()> standIn);

}  // namespace platform
