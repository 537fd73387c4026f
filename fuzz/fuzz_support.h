// What the fuzz targets share: the program set up as it runs (offscreen, message boxes
// answered by the seam, a scratch installation), a small model to start each input from,
// and the checks made after each reader.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/store_fixtures.h"

namespace fuzz {

// Starts the application once (every target does so before its first input): offscreen platform,
// headless dialogs, a scratch installation with its temporary folder and the system pattern list.
void Init();

// The scratch folder and a file in it holding the input.
QString Scratch();
QString Stage(const uint8_t *data, size_t size, const QString &name);

// A fresh model store holding one square prism, placed as part 0: each input starts from it.
void StartModel();

// Everything a reader may change: the tables, the solid list, the model's name and texts.
using StoreImage = mftest::StoreCopy;

// The rows a model file stores of the solid in `slot`.
std::vector<int16_t> StoredRows(int slot);

// Stops the run with a message when `ok` is false (libFuzzer keeps the input).
void Require(bool ok, const char *what);

// What a reader accepted is written as a model file and read back to the same tables: the
// parts, the solid list's slots in order, every solid's stored rows, and the title and
// description.
void RequireWrittenAndReadBack();

} // namespace fuzz
