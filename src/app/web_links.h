// The maker's web pages the program links to. The site's address is the one guide 7742 shows;
// the product page and the three help videos are pages below it.
#pragma once

#include <QString>

#include "ui/guide_line.h" // kMakerSiteAddress

extern const char *const kProductPage;     // the About window's link
extern const char *const kHelpVideoAbout;  // "説明動画"
extern const char *const kHelpVideoMaking; // "工作動画"
extern const char *const kHelpVideoUsing;  // "ご利用動画"

// The site's address followed by `page`, trimmed of blanks at both ends.
QString MakerPageAddress(const QString &page);
// Opens that address in the desktop's browser. A page that cannot be opened (no browser, no
// connection) is not reported.
void OpenMakerPage(const QString &page);
