#include "nets/net_pictures.h"

// will average each pixel of the box with its neighbours, showing progress in the main caption
void SmoothPicture(platform::Surface &, int, int, int, int, int, int) {}
