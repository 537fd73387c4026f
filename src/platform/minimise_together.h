// The program's windows minimised and restored together while a modal window is up (see
// minimise_together.cpp).
#pragma once

namespace platform {
class Form;

// Whether a modal window on the screen belongs to the window of `form`.
bool ModalWindowBelongsTo(const Form &form);

} // namespace platform
