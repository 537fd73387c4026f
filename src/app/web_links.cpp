/*
 * Joins the site's address and a page path and opens the result; no separator is added, so the
 * site's address must end with one.
 */
#include "app/web_links.h"

#include "platform/shell.h"

const char *const kProductPage = "kirevo2/index.html";
const char *const kHelpVideoAbout = "video/kirevo2_about.mp4";
const char *const kHelpVideoMaking = "video/kirevo2_making.mp4";
const char *const kHelpVideoUsing = "video/kirevo2_using.mp4";

QString MakerPageAddress(const QString &page) {
  return (QString::fromUtf8(kMakerSiteAddress) + page).trimmed();
}

void OpenMakerPage(const QString &page) { platform::OpenWebAddress(MakerPageAddress(page)); }
