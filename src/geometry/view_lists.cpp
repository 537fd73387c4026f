/*
 * Starts ScreenX with its end mark, so the point list reads as empty.
 */
#include "geometry/view_lists.h"

#include "core/model_store.h"

std::vector<int32_t> ScreenX{kListEnd}, ScreenY{0};
std::vector<int16_t> ScreenZ{0};
std::vector<int16_t> PolyWinding;
std::vector<int32_t> ModelFaceIds;
