// The model window's commands that hand the view on as a picture: saving it as a BMP file,
// copying it to the clipboard, and making the animated GIF of the turning model.
#pragma once

// Saves the view picture as a BMP file chosen in a save dialog, with a white background when
// the user asks for one.
void SaveViewPicture();
// Puts the view picture on the clipboard.
void CopyViewPicture();
// Prepares a white, patterned, frame-less view, asks for a GIF name on the desktop and writes
// the turning model there; the view and its settings are put back afterwards.
void MakeTurningModelGif();
