// Face colours: the colour dialog for the face picked on the canvas.
#pragma once

// Asks for a colour for the picked face (and, on request, every face) of the selected solid.
void SetFaceColour();
