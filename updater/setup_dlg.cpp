/*
 * Builds the fixed-size dialog, paints its pictures in code and runs the update when the button is
 * pressed. CSetupApp::InitInstance takes the package folder and the box caption from the updater's
 * own path; the dialog's constructor sets the font, converts the layout through DialogRect and
 * finishes in OnInitDialog. A click on IDOK reaches OnOK, which calls RunUpdate on the interface
 * thread, shows the outcome in a box and then closes the dialog, while Cancel closes it without
 * starting the update.
 */
#include "updater/setup_dlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "updater/update.h"

namespace updater {

namespace {

// The template's size in dialog units.
constexpr int kDialogWidth = 149;
constexpr int kDialogHeight = 62;

// A sheet of paper folded into a box: the banner's and the icon's motif.
void DrawFoldedSheet(QPainter &p, const QRectF &r) {
  const QPointF top(r.center().x(), r.top());
  const QPointF left(r.left(), r.top() + r.height() * 0.3);
  const QPointF right(r.right(), r.top() + r.height() * 0.3);
  const QPointF mid(r.center().x(), r.top() + r.height() * 0.55);
  const QPointF bottom(r.center().x(), r.bottom());
  const QPointF lowLeft(r.left(), r.top() + r.height() * 0.75);
  const QPointF lowRight(r.right(), r.top() + r.height() * 0.75);
  p.setPen(QPen(QColor(60, 60, 80), 1));
  p.setBrush(QColor(250, 248, 240));
  p.drawPolygon(QPolygonF({top, right, mid, left}));
  p.setBrush(QColor(220, 214, 196));
  p.drawPolygon(QPolygonF({left, mid, bottom, lowLeft}));
  p.setBrush(QColor(196, 188, 166));
  p.drawPolygon(QPolygonF({mid, right, lowRight, bottom}));
}

QPixmap Banner(const QSize &size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(36, 64, 120));
  sky.setColorAt(1, QColor(120, 160, 210));
  p.fillRect(pixmap.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal h = size.height() * 0.4;
  // The left edges fall at 8, 32, 56 and 80 percent of the width, and each sheet ends 4 pixels
  // above the bottom.
  for (int i = 0; i < 4; ++i)
    DrawFoldedSheet(p, QRectF(size.width() * (0.08 + 0.24 * i), size.height() - h - 4, h * 0.9, h));
  return pixmap;
}

QIcon DialogIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  DrawFoldedSheet(p, QRectF(3, 1, 26, 30));
  return QIcon(pixmap);
}

} // namespace

CSetupDlg::CSetupDlg(const QString &packageFolder, const QString &caption)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      packageFolder_(packageFolder), caption_(caption) {
  setWindowTitle(QStringLiteral("Update Tool <Kirevo>"));
  // The font is set before the first DialogRect call, which measures it; a later change would
  // leave the layout sized for the old font.
  QFont dialogFont = font();
  dialogFont.setPointSize(8);
  setFont(dialogFont);
  const QRect client = DialogRect(0, 0, kDialogWidth, kDialogHeight);
  setFixedSize(client.size());

  // The banner is the first child made, so the buttons that overlap it stack above it: it spans
  // units 0 to 53 down, IDOK 10 to 30.
  banner.setGeometry(DialogRect(0, 0, 149, 53));
  IDOK.setGeometry(DialogRect(1, 10, 148, 20));
  IDOK.setText(QStringLiteral("Latest KIREVO Update"));
  IDOK.setDefault(true);
  IDCANCEL.setGeometry(DialogRect(49, 34, 52, 12));
  IDCANCEL.setText(QStringLiteral("Cancel"));
  Static1000.setGeometry(DialogRect(0, 53, 146, 9));
  banner.setPixmap(Banner(banner.size()));

  connect(&IDOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(&IDCANCEL, &QPushButton::clicked, this, [this] { reject(); });

  OnInitDialog();
}

QRect CSetupDlg::DialogRect(int x, int y, int width, int height) const {
  // As the toolkit measures dialog units: a quarter of the font's average character width
  // across, an eighth of its height down.
  const QFontMetrics metrics(font());
  // The sum over 52 letters is divided by 26, then by 2 after adding 1, which rounds the average
  // to the nearest pixel: 338 gives 13, then 14 / 2 = 7 for an average of 6.5.
  const int baseX = (metrics.horizontalAdvance(
                         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                         26 +
                     1) /
                    2;
  const int baseY = metrics.height();
  // Multiplying before dividing loses less to truncation: with baseX 7, 149 units give 1043 / 4 =
  // 260 pixels, where 149 / 4 * 7 would give 259.
  return QRect(x * baseX / 4, y * baseY / 8, width * baseX / 4, height * baseY / 8);
}

void CSetupDlg::OnInitDialog() {
  m_hIcon = DialogIcon();
  setWindowIcon(m_hIcon);
  // The update button's font: the dialog's, half as tall again and a little bolder.
  m_okFont = font();
  // QFontInfo gives pixels for a font set in points, where QFont::pixelSize() would return -1; the
  // cast cuts 11 * 1.5 = 16.5 to 16.
  m_okFont.setPixelSize(static_cast<int>(QFontInfo(font()).pixelSize() * 1.5));
  m_okFont.setWeight(static_cast<QFont::Weight>(570));
  IDOK.setFont(m_okFont);
}

void CSetupDlg::OnOK() {
  Static1000.setText(QStringLiteral("### お待ちください ###"));
  IDOK.setText(QString());
  // The wait text shows at once; no other event is taken until the copies are done.
  Static1000.repaint();
  IDOK.repaint();
  const UpdateResult result = RunUpdate(packageFolder_);
  ShowBox(this, OutcomeIcon(result), caption_, OutcomeLines(result));
  accept();
}

int CSetupApp::InitInstance() {
  const QString program = QCoreApplication::applicationFilePath();
  // The caption is the program's file name without its last suffix. The dialog's result is not
  // used, so the exit code is 0 for every outcome.
  CSetupDlg dialog(QFileInfo(program).absolutePath(), QFileInfo(program).completeBaseName());
  dialog.exec();
  return 0;
}

} // namespace updater
