// What a screen reader reads of a one-line text field. The toolkit's own interface for a line edit
// finds the word or sentence at an offset by stepping a boundary finder forward until it passes
// the text's end; at the end itself (or at -1, which means the end) the finder answers -1 at every
// step and the loop never ends, so one query for the last word froze the program. This interface
// answers the same questions from the list of the text's boundaries, and does everything else as
// the toolkit's does.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <vector>

#include "platform/forms_internal.h"

namespace platform {

namespace {

// The text an assistive tool may read: nothing of a field that hides what is typed.
QString ReadableText(const QLineEdit &edit) {
  return edit.echoMode() == QLineEdit::Normal ? edit.text() : QString();
}

// The offsets where an item of `type` starts or ends in `text`, its start and end included, in
// order.
std::vector<int> ItemBoundaries(const QString &text, QTextBoundaryFinder::BoundaryType type) {
  std::vector<int> at{0};
  QTextBoundaryFinder finder(type, text);
  for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary()) {
    if (p < text.size() && !(finder.boundaryReasons() &
                             (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
      continue;
    at.push_back(static_cast<int>(p));
  }
  if (at.back() != text.size())
    at.push_back(static_cast<int>(text.size()));
  return at;
}

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
  explicit LineEditAccessible(QLineEdit *w) : QAccessibleWidget(w, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  QString text(QAccessible::Text t) const override {
    QString s;
    if (t == QAccessible::Value) {
      if (Edit().echoMode() == QLineEdit::Normal)
        s = Edit().text();
      else if (Edit().echoMode() != QLineEdit::NoEcho)
        s = QString(Edit().text().size(), QLatin1Char('*'));
    }
    if (s.isEmpty())
      s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Description)
      s = Edit().placeholderText();
    return s;
  }
  void setText(QAccessible::Text t, const QString &text) override {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
      return;
    }
    Replace(text);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Edit().isReadOnly();
    s.readOnly = Edit().isReadOnly();
    s.passwordEdit = Edit().echoMode() != QLineEdit::Normal;
    s.selectableText = true;
    return s;
  }
  void *interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // The text interface.
  void selection(int index, int *start, int *end) const override {
    *start = *end = 0;
    if (index != 0 || !Edit().hasSelectedText())
      return;
    *start = Edit().selectionStart();
    *end = *start + static_cast<int>(Edit().selectedText().size());
  }
  int selectionCount() const override { return Edit().hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0)
      Edit().deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0)
      Edit().setSelection(start, end - start);
  }
  int cursorPosition() const override { return Edit().cursorPosition(); }
  void setCursorPosition(int position) override { Edit().setCursorPosition(position); }
  QString text(int start, int end) const override {
    if (start > end)
      return {};
    return ReadableText(Edit()).mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(ReadableText(Edit()).size()); }
  QRect characterRect(int offset) const override {
    const QString t = Edit().text();
    if (offset < 0 || offset >= t.size())
      return {};
    const QFontMetrics m = Edit().fontMetrics();
    const QRect inside = Edit().contentsRect();
    const int x = inside.left() + m.horizontalAdvance(t.left(offset));
    const QRect r(x, inside.top() + (inside.height() - m.height()) / 2,
                  m.horizontalAdvance(t.mid(offset, 1)), m.height());
    return QRect(Edit().mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint &point) const override {
    return Edit().cursorPositionAt(Edit().mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    Edit().setCursorPosition(end);
    Edit().setCursorPosition(start);
  }
  // The field has one look throughout, so every offset lies in one run of no attributes that
  // covers the whole readable text. A screen reader builds the line it speaks from these runs: an
  // empty run at the offset asked made it drop the text's last character.
  QString attributes(int, int *start, int *end) const override {
    *start = 0;
    *end = static_cast<int>(ReadableText(Edit()).size());
    return {};
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                           int *end) const override {
    if (Hidden(start, end))
      return {};
    return QAccessibleTextInterface::textBeforeOffset(Offset(offset), type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                          int *end) const override {
    if (Hidden(start, end))
      return {};
    return QAccessibleTextInterface::textAfterOffset(Offset(offset), type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start,
                       int *end) const override {
    *start = *end = -1;
    if (Hidden(start, end))
      return {};
    const QString t = Edit().text();
    const int length = static_cast<int>(t.size());
    offset = Offset(offset);
    if (offset == -1)
      offset = length;
    if (t.isEmpty() || offset < 0 || offset > length)
      return {};
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
      if (offset == length)
        return {};
      break;
    case QAccessible::WordBoundary:
      finderType = QTextBoundaryFinder::Word;
      break;
    case QAccessible::SentenceBoundary:
      finderType = QTextBoundaryFinder::Sentence;
      break;
    default: // one line: every line or paragraph boundary, and none, give the whole text
      *start = 0;
      *end = length;
      return t;
    }
    // The item that starts at the offset or before it; at the end, the last item.
    const std::vector<int> at = ItemBoundaries(t, finderType);
    size_t i = at.size() - 1;
    while (i > 0 && (at[i] > offset || at[i] == length))
      --i;
    *start = at[i];
    *end = at[i + 1];
    return t.mid(*start, *end - *start);
  }

  // The editable text interface: an assistive tool's edit is the user's, so the control hears
  // it as typed text.
  void deleteText(int start, int end) override {
    Replace(Edit().text().remove(start, end - start));
  }
  void insertText(int offset, const QString &text) override {
    Replace(Edit().text().insert(offset, text));
  }
  void replaceText(int start, int end, const QString &text) override {
    Replace(Edit().text().replace(start, end - start, text));
  }

private:
  QLineEdit &Edit() const { return *static_cast<QLineEdit *>(widget()); }
  // -2 is the cursor's offset.
  int Offset(int offset) const { return offset == -2 ? cursorPosition() : offset; }
  // A field that hides what is typed tells nothing of its words.
  bool Hidden(int *start, int *end) const {
    if (Edit().echoMode() == QLineEdit::Normal)
      return false;
    *start = *end = -1;
    return true;
  }
  void Replace(const QString &text) {
    if (Edit().isReadOnly())
      return;
    Edit().setText(text);
    Q_EMIT Edit().textEdited(Edit().text());
  }
};

} // namespace

QAccessibleInterface *detail::NewLineEditAccessible(QLineEdit *edit) {
  return new LineEditAccessible(edit);
}

} // namespace platform
