// Model files (.tmo), opened and imported into a model.
#include "app/model_file.h"
#include "app/model_import.h"
#include "fuzz_support.h"

using fuzz::Require;
using fuzz::StoreImage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = fuzz::Stage(data, size, QStringLiteral("input.tmo"));

  fuzz::StartModel();
  StoreImage before = StoreImage::Take();
  if (OpenModelFile(path).ok())
    fuzz::RequireWrittenAndReadBack();
  else
    Require(StoreImage::Take() == before, "a refused model file leaves the model as it was");

  fuzz::StartModel();
  before = StoreImage::Take();
  const FileStatus imported = ImportModelFrom(path);
  if (imported.ok()) {
    fuzz::RequireWrittenAndReadBack();
  } else {
    StoreImage after = StoreImage::Take();
    // A readable file that does not fit names the model and brings its texts all the same.
    if (imported.code == FileCode::kImportOutOfRange) {
      after.modelName = before.modelName;
      after.text1 = before.text1;
      after.text2 = before.text2;
    }
    Require(after == before, "a refused import leaves the model as it was");
  }
  return 0;
}
