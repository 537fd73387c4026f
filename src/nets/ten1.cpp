#include "nets/ten1.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "core/message_catalogue.h"
#include "core/shared_state.h"
#include "nets/net_state.h"
#include "nets/net_surface.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "ui/messages.h"

namespace {

constexpr int kMinWidth = 1680;
constexpr int kMaxWidth = 7000;
constexpr double kHeightRatio = 1.61;
constexpr double kPictureRatio = 1.46;
constexpr int kFirstWidth = 3960;
constexpr int kFirstHeight = 5745;

// Kept from one loading of the window to the next within a run.
int16_t g_rememberedLeft = 0, g_rememberedTop = 0;
int16_t g_rememberedWidth = 0, g_rememberedHeight = 0;
NetWindowSize g_lastSize;

int16_t Remember(int twips, int16_t old) {
  const auto v = platform::ToInt16(twips);
  return v ? *v : old;
}

// The page picture as the net maker's drawing surface: the picture's own drawing calls (its
// scan-line fill, pens and draw modes) draw the net.
class PictureNetSurface : public PageNetSurface {
public:
  explicit PictureNetSurface(platform::PictureBox &picture)
      : PageNetSurface(&picture), picture_(picture) {}
  void SetFillColor(int32_t colour) override { picture_.SetFillColor(colour); }
  void SetForeColor(int32_t colour) override { picture_.SetForeColor(colour); }
  int32_t FillColor() const override { return picture_.FillColor(); }
  int32_t ForeColor() const override { return picture_.ForeColor(); }
  void SetFillSolid(bool solid) override {
    picture_.SetFillStyle(solid ? platform::kFillSolid : platform::kFillTransparent);
  }
  void SetLineDotted(bool dotted) override {
    picture_.SetDrawStyle(dotted ? platform::kStyleDot : platform::kStyleSolid);
  }
  void Polygon(const std::vector<QPoint> &points) override { picture_.Polygon(points); }
  void Line(int x1, int y1, int x2, int y2, int32_t colour) override {
    picture_.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                  static_cast<float>(y2), colour);
  }
  void SetPixel(int x, int y, int32_t colour) override {
    if (!InMappedPicture()) {
      picture_.SetPixel(x, y, colour);
      return;
    }
    // A mapped picture's pixels are recorded as the picture at its end.
    QImage &image = picture_.Image();
    if (image.valid(x, y))
      reinterpret_cast<QRgb *>(image.scanLine(y))[x] = platform::ToQRgb(colour);
  }
  void EndMappedPicture(const QImage &picture, const QTransform &placed,
                        const std::vector<QPoint> &outline, int32_t outlinePen) override {
    picture_.MarkChanged();
    PageNetSurface::EndMappedPicture(picture, placed, outline, outlinePen);
  }
  void Refresh() override { picture_.Refresh(); }
  // The picture's pixels are not made only to answer: a blank picture's are no one's yet.
  bool DrawsOn(const QImage &image) const override {
    return !picture_.IsBlank() && &picture_.Image() == &image;
  }

protected:
  bool FillSolid() const override { return picture_.FillStyle() == platform::kFillSolid; }

private:
  platform::PictureBox &picture_;
};

// The button pictures: previous, next and print.
QImage ButtonPicture(int kind) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(QColor(240, 240, 240));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 55));
  p.setBrush(QColor(60, 90, 160));
  if (kind == 0) {
    p.drawPolygon(QPolygon({QPoint(14, 3), QPoint(14, 16), QPoint(5, 10)}));
  } else if (kind == 1) {
    p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(5, 16), QPoint(14, 10)}));
  } else {
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(6, 2, 8, 6);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(2, 8, 16, 7);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(6, 13, 8, 5);
  }
  return image;
}

} // namespace

NetWindowSize NetWindowResizeTarget(double width, double height, NetWindowSize previous,
                                    bool jobRunning) {
  NetWindowSize size = previous;
  if (std::abs(width - previous.Width) > 10) {
    // The width was dragged: the height follows.
    size.Width = platform::RoundToInt(width);
    if (size.Width < kMinWidth)
      size.Width = kMinWidth;
    if (size.Width > kMaxWidth && !jobRunning)
      size.Width = kMaxWidth;
    size.Height = platform::RoundToInt(kHeightRatio * size.Width);
  } else if (std::abs(height - previous.Height) > 10) {
    // The height was dragged: the width follows.
    size.Height = platform::RoundToInt(height);
    size.Width = platform::RoundToInt(size.Height / kHeightRatio);
    if (size.Width < kMinWidth) {
      size.Width = kMinWidth;
      size.Height = platform::RoundToInt(kHeightRatio * kMinWidth);
    } else if (size.Width > kMaxWidth && !jobRunning) {
      size.Width = kMaxWidth;
      size.Height = platform::RoundToInt(kHeightRatio * kMaxWidth);
    }
  }
  return size;
}

ten1::ten1() {
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Combo1.Click = [this] { Combo1_Click(); };
}

ten1::~ten1() {
  if (surface_)
    SetNetPicture(nullptr);
}

void ten1::Form_Load() {
  SetCaption(QStringLiteral("展開図"));
  SetKeyPreview(true);
  TP1.SetBackColor(platform::RGB(255, 255, 255));
  TP1.SetBorderStyle(0);
  TP1.SetAutoRedraw(true);
  TP1.SetTabStop(true); // the window's keys (Enter for next) with the focus on the net
  Command1.SetPicture(ButtonPicture(0));
  Command2.SetPicture(ButtonPicture(1));
  Command3.SetPicture(ButtonPicture(2));
  // The picture buttons, the net and the root-face list by what they are for.
  Command1.SetAccessibleName(QStringLiteral("前の展開図"));
  Command2.SetAccessibleName(QStringLiteral("次の展開図"));
  Command3.SetAccessibleName(QStringLiteral("印刷"));
  TP1.SetAccessibleName(QStringLiteral("展開図"));
  Combo1.SetAccessibleName(QStringLiteral("基準の面"));
  Label1.SetCaption(QStringLiteral("展開図"));
  Combo1.SetStyle(2);
  Combo1.Clear();
  Combo1.AddItem(QStringLiteral("Auto"));
  Combo1.SetItemData(Combo1.NewIndex(), 0);
  for (int i = 1; i <= 14; ++i) {
    Combo1.AddItem(QString::number(i));
    Combo1.SetItemData(Combo1.NewIndex(), i);
  }
  // Show the root face that applies (Auto at the start of a run) without sending a command.
  platform::WithoutHandler(Combo1.Click, [this] {
    Combo1.SetListIndex(ForcedRootFace >= 0 && ForcedRootFace <= 14 ? ForcedRootFace : 0);
  });

  const int width = g_rememberedWidth < 100 ? kFirstWidth : g_rememberedWidth;
  const int height = g_rememberedHeight < 100 ? kFirstHeight : g_rememberedHeight;
  Move(g_rememberedLeft, g_rememberedTop, width, height);
  TP1.Move(0, 0, ScaleWidth(), ScaleHeight());
  PlaceControls();
  // The printers that draw a page as lines and text print what was drawn on it.
  TP1.KeepDrawing(true);
  surface_ = std::make_unique<PictureNetSurface>(TP1);
  SetNetPicture(surface_.get());
}

void ten1::PlaceControls() {
  // The buttons, the root-face list and the label share one row under the page picture.
  const int top = std::min(TP1.Top() + TP1.Height(), std::max(0, ScaleHeight() - 360));
  Command1.Move(60, top + 30, 420, 300);
  Command2.Move(510, top + 30, 420, 300);
  Command3.Move(960, top + 30, 420, 300);
  Combo1.Move(1440, top + 30, 900, 300);
  Label1.Move(2400, top + 60, std::max(0, ScaleWidth() - 2460), 270);
}

void ten1::Form_Resize() {
  if (WindowState() == platform::kMinimized)
    return;
  const NetWindowSize size = NetWindowResizeTarget(Width(), Height(), g_lastSize, JobRunning == 1);
  Move(Left(), Top(), size.Width, size.Height);
  TP1.Move(0, 0, ScaleWidth(), platform::RoundToInt(kPictureRatio * ScaleWidth()));
  PlaceControls();
  g_lastSize = {Width(), Height()};
}

void ten1::Form_KeyPress(int &keyAscii) {
  if (keyAscii == platform::kKeyReturn) {
    NetViewCommand = 1;
    // Enter means next also while a button holds the focus: taken here, so the button does not
    // click as well.
    keyAscii = 0;
  } else if (keyAscii == platform::kKeyEscape) {
    if (Command1.Enabled()) {
      NetViewCommand = 255;
    } else {
      // Hiding a single net is no command, though the window loses the activation with it.
      const uint8_t command = NetViewCommand;
      Hide();
      NetViewCommand = command;
    }
  }
}

void ten1::Form_Deactivate() { NetViewCommand = 255; }

void ten1::Form_QueryUnload(int &cancel, int unloadMode) {
  (void)unloadMode;
  cancel = 0;
  g_rememberedLeft = Remember(Left(), g_rememberedLeft);
  g_rememberedTop = Remember(Top(), g_rememberedTop);
  g_rememberedWidth = Remember(Width(), g_rememberedWidth);
  g_rememberedHeight = Remember(Height(), g_rememberedHeight);
  if (Command1.Enabled())
    NetViewCommand = 255;
}

void ten1::Form_Unload(int &cancel) {
  (void)cancel;
  if (surface_) {
    SetNetPicture(nullptr);
    surface_.reset();
  }
}

void ten1::Command1_Click() { NetViewCommand = 2; }
void ten1::Command2_Click() { NetViewCommand = 1; }

void ten1::Command3_Click() {
  NetViewCommand = 3;
  if (SaveNetsToFile != 0) {
    ShowGuide(kGuideNetsToFile);
    platform::MsgBox(QStringLiteral("印刷はされずファイルとして保存されます"), platform::kOkOnly);
  }
}

void ten1::Combo1_Click() {
  const int i = Combo1.ListIndex();
  if (i < 0)
    return;
  ForcedRootFace = static_cast<int16_t>(Combo1.ItemData(i));
  NetViewCommand = 7;
}

ten1 &Theten1() { return platform::The<ten1>(); }
