// The locale's separators for formatting numbers.
#pragma once

namespace platform {

struct NumberSeparators {
  char16_t decimal = u'.';
  char16_t thousands = u',';
};

// Windows: the user locale's separators, unless overridden; Linux: the setting below,
// default "." and ",".
NumberSeparators LocaleSeparators();

// Overrides the separators on every platform (tests set a comma decimal this way).
void SetLocaleSeparators(NumberSeparators separators);
// Drops the override: back to the user locale (Windows) or the default (Linux).
void ResetLocaleSeparators();

}  // namespace platform
