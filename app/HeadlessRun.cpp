/*
 * Calls the form's handlers in turn until one of them closes the window.
 */
#include "app/HeadlessRun.h"

#include <utility>

HeadlessRun::HeadlessRun(std::u16string programFolder)
    : programFolder_(std::move(programFolder)), form_(*this, [this] { return programFolder_; }) {}

void HeadlessRun::Run() {
  form_.FormShow();
  if (!closed_) form_.Button1Click();
  if (!closed_) form_.Button2Click();
}

void HeadlessRun::CloseWindow() {
  // Stops Run from pressing another button once the current handler returns.
  closed_ = true;
  form_.FormClose();
}
