#include "app/open_by_type.h"

#include "app/model_file.h"
#include "app/solid_file.h"
#include "core/app_state.h"
#include "patterns/pattern_list.h"
#include "platform/files.h"
#include "platform/long_job.h"
#include "ui/guide_line.h"
#include "view/animation.h"
#include "view/model_window_controls.h"

namespace {

QString InFolder(const QString &folder, const QString &name) {
  if (folder.endsWith(QLatin1Char('/')))
    return folder + name;
  return folder + QLatin1Char('/') + name;
}

// The installation's own pattern list, read and shown on the pattern window's page.
void ShowSystemPatternList() {
  PatternListPath = AppPath + QStringLiteral("/moyou/system.ttx");
  LoadPatternList();
  ShowPatternPage();
}

void OpenPatternListAt(const QString &path) {
  QString p = path;
  OpenPatternList(99, p);
}

void OpenModel(const QString &path) {
  int16_t mode = 99;
  QString p = path;
  LoadModelFile(mode, p);
}

void OpenSolid(const QString &path) {
  int16_t mode = 1;
  QString p = path;
  LoadSolidFile(mode, p);
}

void OpenAnimation(const QString &path) {
  LoadAnimationFile(path);
  EnableAnimationPlay(true);
  AnimationFlags.Present = 1;
}

bool IsSystemListName(const QString &name) {
  return name == QLatin1String("SYSTEM.ttx") || name == QLatin1String("system.ttx");
}

// One file of each kind from a folder: the first model, animation, solid (while a slot is free) and
// pattern list other than the system list.
void OpenFolder(const QString &folder) {
  ShowSystemPatternList();
  ResetPatternListToSystem();

  const auto list = [&](const char *pattern) {
    return platform::ListFiles(InFolder(folder, QLatin1String(pattern)));
  };
  const QStringList models = list("*.tmo");
  if (!models.isEmpty())
    OpenModel(InFolder(folder, models.first()));
  const QStringList animations = list("*.toa");
  if (!animations.isEmpty())
    OpenAnimation(InFolder(folder, animations.first()));
  const QStringList solids = list("*.tob");
  if (!solids.isEmpty() && FirstFreeSolidSlot() != 0)
    OpenSolid(InFolder(folder, solids.first()));
  const QStringList lists = list("*.ttx");
  int pick = 0;
  if (!lists.isEmpty() && IsSystemListName(lists.first()))
    pick = 1;
  if (pick < lists.size())
    OpenPatternListAt(InFolder(folder, lists[pick]));
  ShowModelInfo();
}

} // namespace

bool IsFolderPath(const QString &path) {
  return path.size() < 4 || path[path.size() - 4] != QLatin1Char('.');
}

QString UnquotedPath(const QString &path) {
  if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')) &&
      path.count(QLatin1Char('"')) == 2)
    return path.mid(1, path.size() - 2);
  return path;
}

void OpenPathByType(const QString &given) {
  const platform::LongJob job; // the command line's open is one too
  const QString path = UnquotedPath(given);
  if (IsFolderPath(path)) {
    OpenFolder(path);
    return;
  }
  const QString kind = path.right(3).toLower();
  if (kind == QLatin1String("ttx")) {
    OpenPatternListAt(path);
  } else if (kind == QLatin1String("tob")) {
    OpenSolid(path);
  } else if (kind == QLatin1String("tmo")) {
    // A model file on its own brings no pattern list: its faces refer to the system list.
    OpenModel(path);
    ResetPatternListToSystem();
  } else if (kind == QLatin1String("toa")) {
    OpenAnimation(path);
  }
  ShowModelInfo();
}
