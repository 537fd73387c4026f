/*
 * Turns a message code into guide-line text and a message box. LookUpMessage only builds the entry
 * and shows nothing; ShowMessage writes the lines, waits for the box's reply and then clears the
 * guide line unless the entry keeps it. RequireModel takes the same path to refuse a command while
 * no part holds a solid.
 */
#include "ui/messages.h"

#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "ui/guide_line.h"

namespace {
// A null catalogue field becomes an empty string, which ShowMessage's isEmpty tests take as
// nothing to show.
QString Text(const char *utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

} // namespace

QString MessageGuideText(const QString &line1, const QString &line2) {
  // The heading keeps its old line feed + carriage return order.
  return QStringLiteral("　　　★メッセージ★\n\r　") + line1 + line2;
}

CatalogueMessage LookUpMessage(int code) {
  CatalogueMessage m;
  m.boxStyle = platform::kExclamation | platform::kOkOnly;
  m.boxTitle = QStringLiteral("紙凪");
  // These codes are answered before the catalogue is searched, so a row with such a code would not
  // be read.
  if (code >= 250 && code <= 255) {
    m.known = true;
    m.line1 = QStringLiteral("とんでもないエラーが出てしまいました。ソフトをおわらせてください。");
    m.boxText = QStringLiteral("とんでもない") + platform::NumText(code) +
                QStringLiteral("エラー発生。ごめんなさい");
    return m;
  }
  const CatalogueRow *row = FindCatalogueRow(code);
  if (!row)
    return m;
  m.known = true;
  m.line1 = Text(row->line1);
  m.line2 = Text(row->line2);
  m.boxText = Text(row->box);
  // Entries with guide lines but no box leave their lines for the caller's next question.
  m.keepsGuideLines = !row->box && !(m.line1.isEmpty() && m.line2.isEmpty());
  if (code == kMsgQuitQuestion) {
    m.boxStyle = platform::kQuestion | platform::kYesNo;
    m.boxTitle = QStringLiteral("確認");
  } else if (code == kMsgOpenAModelFirst) {
    m.boxStyle = platform::kOkOnly;
    m.boxTitle.clear();
  }
  return m;
}

void ShowMessage(int code) {
  const CatalogueMessage m = LookUpMessage(code);
  if (!m.known) {
    SetGuideLabel(QString());
    return;
  }
  if (!m.line1.isEmpty() || !m.line2.isEmpty())
    SetGuideLabel(MessageGuideText(m.line1, m.line2));
  if (!m.boxText.isEmpty()) {
    const int reply = platform::MsgBox(m.boxText, m.boxStyle, m.boxTitle);
    // Other messages leave ProcResult as it was.
    if (code == kMsgQuitQuestion)
      ProcResult = reply;
  }
  if (!m.keepsGuideLines)
    SetGuideLabel(QString());
}

int RequireModel() {
  // The first positive entry ends the search, and SuppressRedraw then stays untouched; zero and
  // negative entries do not count as a solid.
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0)
      return 0;
  ShowMessage(kMsgOpenAModelFirst);
  SuppressRedraw = 0;
  return -1;
}
