#include "app/core_links.h"

CoreLinksType& CoreLinks() {
  static CoreLinksType links;
  return links;
}
