/*
 * Holds the one hook table that callers share, created on first use.
 */
#include "editor/editor_hooks.h"

EditorHooks& Hooks() {
  static EditorHooks hooks;
  return hooks;
}
