// The ready-made shapes, drawn by synthesised clicks while the user's own mouse moves are held off.
#pragma once

// Removes the mouse hook of the ready-made shapes when one is installed.
void RemoveMouseHook();
