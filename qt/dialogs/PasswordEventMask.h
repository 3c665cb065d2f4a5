#pragma once

namespace dialogs {

// From the first call on, accessibility text events of a line edit that hides its text (any echo
// mode but Normal) carry one "*" per character instead of the characters: any program on the
// accessibility bus reads those events, and the field's own text interface masks its text
// already. The other events pass unchanged. Calling it again changes nothing.
void InstallPasswordEventMask();

}  // namespace dialogs
