// Solid files (.tob), read into the model as a new solid and part.
#include "app/solid_file.h"
#include "core/model_file_image.h"
#include "fuzz_support.h"
#include "platform/list_entries.h"

using fuzz::Require;
using fuzz::StoreImage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = fuzz::Stage(data, size, QStringLiteral("input.tob"));
  fuzz::StartModel();
  const StoreImage before = StoreImage::Take();
  if (!ReadSolidFile(path).ok()) {
    Require(StoreImage::Take() == before, "a refused solid file leaves the model as it was");
    return 0;
  }
  fuzz::RequireWrittenAndReadBack();

  // The solid read is written as a solid file again and reads back to the same rows.
  platform::ListEntries &list = SolidList();
  const int slot = list.ItemData(list.ListCount() - 1);
  const std::vector<int16_t> rows = fuzz::StoredRows(slot);
  const QString back = fuzz::Scratch() + QStringLiteral("/back.tob");
  Require(WriteSolidFile(slot, back).ok(), "an accepted solid is written as a solid file");
  Require(ReadSolidFile(back).ok(), "the written solid file reads back");
  Require(fuzz::StoredRows(list.ItemData(list.ListCount() - 1)) == rows,
          "the solid file reads back to the same rows");
  return 0;
}
