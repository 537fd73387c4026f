// The model window's pattern commands on the look of the whole model: restyling every face that
// looks like a target face with a colour or a pattern, by question or by the palette.
#pragma once

#include <cstdint>

#include "core/model_store.h"

class Model;

// A face's look: its colour (attributes 1 and 2) and its pattern number (attribute 3).
struct FaceLookType {
  int16_t a1 = 0, a2 = 0, a3 = 0;
  bool operator==(const FaceLookType &) const = default;
};
inline constexpr int kMaxFaceLooks = 2561;

FaceLookType FaceLookOf(int solid, int face);
// The look most faces of the listed solids share; of equal counts the one met first.
FaceLookType MostCommonFaceLook();
// A restyle's replacement: a colour (attributes 1 and 2) or a pattern number.
struct RestyleType {
  bool colour = false;
  FaceColourAttrs colourAttrs;
  int16_t patternNo = 0;
};
// Gives every face of the listed solids that looks like `target` the replacement; offsets and the
// single-picture flag stay. Returns the number of faces changed.
int RestyleFaces(const FaceLookType &target, const RestyleType &with);
// The palette swatches' replacements.
RestyleType PaletteReplacement(int swatch);
// Paints the palette swatches, their colours and the pictures of their patterns, and names each
// for a screen reader by its colour or its pattern's name.
void PaintPatternPalette(Model &window);
