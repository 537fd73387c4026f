// Pattern lists (.ttx), opened as the pattern menu and the packages open them.
#include "core/app_state.h"
#include "fuzz_support.h"
#include "patterns/pattern_list.h"
#include "platform/sjis.h"

using fuzz::Require;

namespace {
std::vector<QString> Entries() {
  std::vector<QString> entries;
  for (int e = 0; e < kPatternEntries; ++e)
    entries.push_back(PatternList[e]);
  return entries;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QString path = fuzz::Stage(data, size, QStringLiteral("input.ttx"));
  fuzz::StartModel();
  ResetPatternListToSystem();
  const std::vector<QString> system = Entries();
  OpenPatternList(99, path);
  if (PatternListPath != path) {
    Require(Entries() == system, "a pattern list that is not read leaves the list as it was");
    return 0;
  }
  // The list as read is written again beside it and reads back to the same entries. Bytes that
  // are no Shift JIS read as U+FFFD, which the file can only hold as the text layer writes it:
  // entries compare as they are written.
  std::vector<QString> read = Entries();
  for (QString &entry : read)
    entry = platform::FromSjis(platform::ToSjis(entry));
  PatternListPath = fuzz::Scratch() + QStringLiteral("/back");
  Require(SavePatternList(), "a pattern list that was read is written again");
  QString back = PatternListPath + QStringLiteral(".ttx");
  OpenPatternList(99, back);
  Require(Entries() == read, "the pattern list reads back to the same entries");
  return 0;
}
