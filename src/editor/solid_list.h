// Commands on the solid list: selecting, copying, renaming and deleting a solid.
#pragma once

// The list's click handling (also run when the program sets the selection).
void SolidListClick();
void CopySelectedSolid();   // "コピー(&C)"
void RenameSelectedSolid(); // "名前を変える"
void DeleteSelectedSolid(); // "消す(&D)"
