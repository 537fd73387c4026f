/*
 * Keeps the one shared table of links, built on first use with the open-by-type and model-save
 * entries already filled.
 */
#include "app/core_links.h"

#include "app/open_by_type.h"
#include "app/package_save.h"

namespace {
CoreLinksType Defaults() {
  CoreLinksType links;
  links.openPathByType = [](const QString& path) { OpenPathByType(path); };
  links.saveModelFile = [] { return SaveModelPackage(); };
  return links;
}
}  // namespace

CoreLinksType& CoreLinks() {
  static CoreLinksType links = Defaults();
  return links;
}
