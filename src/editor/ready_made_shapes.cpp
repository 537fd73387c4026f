#include "editor/ready_made_shapes.h"

void RemoveMouseHook() {} // will unhook the mouse moves and set MouseHookHandle to 0
