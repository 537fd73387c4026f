// The model view, pixel for pixel, against reference pictures of the same views (a small
// model from several angles with horizon and shadow, and a full model of 127 solids), and the
// benchmark that sets one drawing against the same drawing calls replayed with QPainter.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sys/resource.h>
#include <variant>
#include <vector>

#include "platform/picture.h"
#include "support/grab.h"
#include "support/kept_outputs.h"
#include "view/model_view.h"
#include "view/surface_target.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;
using ModelViewPixels = ViewTest;

const QString kReferences = QStringLiteral(KIREVO_SOURCE_DIR "/tests/view/reference");
constexpr int kReferenceWidth = 439, kReferenceHeight = 474;

// A cube and a coloured hexagonal prism beside it.
void SmallModel() {
  viewtest::MakeCube(1, 40);
  viewtest::ColourFace(1, 0, 200, 60, 60);
  viewtest::ColourFace(1, 2, 0, 0, 0);
  std::vector<std::pair<int, int>> hexagon;
  for (int k = 0; k < 6; ++k)
    hexagon.push_back({static_cast<int>(std::lround(50 * std::cos(k * M_PI / 3))),
                       static_cast<int>(std::lround(50 * std::sin(k * M_PI / 3)))});
  viewtest::MakePrism(2, hexagon, 25);
  viewtest::ColourFace(2, 1, 60, 200, 90);
  viewtest::PlacePart(0, 1, -120, 0, 0, 20, 35);
  viewtest::PlacePart(1, 2, 130, 40, 60, 300, 10);
}

struct ViewCase {
  const char *name;
  void (*model)();
  int elevation, azimuth;
  int16_t horizon, shadow, frameLinesOff;
};

const ViewCase kViews[] = {
    {"SmallFront", SmallModel, 0, 0, 0, 0, 0},
    {"SmallHigh", SmallModel, 340, 30, 1, 1, 0},
    {"SmallLow", SmallModel, 20, 200, 1, 0, 1},
    {"SmallSide", SmallModel, 350, 90, 0, 0, 0},
    {"FullModel", viewtest::MakeFullModel, 340, 30, 1, 1, 0},
};

void PrintTo(const ViewCase &v, std::ostream *os) { *os << v.name; }

class ModelViewReference : public ViewTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ModelViewReference, DrawsTheReferencePicture) {
  const ViewCase &v = GetParam();
  v.model();
  ShowHorizon = v.horizon;
  ShowShadow = v.shadow;
  FrameLinesOff = v.frameLinesOff;
  ViewElevation = v.elevation;
  ViewAzimuth = v.azimuth;
  // Drawn on a picture of its own of the view's usual size, with the view's back colour, so the
  // reference does not depend on the model window's layout.
  platform::Bitmap picture(kReferenceWidth, kReferenceHeight);
  picture.SetSurfaceBackColor(BackColour);
  SurfaceTarget target(picture);
  SetModelViewPicture(&target);
  DrawModelView();
  SetModelViewPicture(&TheModel().View());
  ASSERT_EQ(OutOfFrame, 0);
  const QImage drawn = picture.Image().convertToFormat(QImage::Format_RGB32);
  testsupport::KeepPicture(drawn, QString::fromLatin1(v.name));
  const QString path = kReferences + "/" + v.name + ".png";
  if (qEnvironmentVariableIsSet("KIREVO_WRITE_REFERENCES")) {
    QDir().mkpath(kReferences);
    ASSERT_TRUE(drawn.save(path));
    GTEST_SKIP() << "wrote " << path.toStdString();
  }
  const QImage want = QImage(path).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(want.isNull()) << path.toStdString();
  ASSERT_EQ(drawn.size(), want.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if ((drawn.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF)) {
        if (!differing++)
          first = QPoint(x, y);
      }
  if (differing)
    testsupport::SaveImagePng(drawn, QStringLiteral("model_view_%1_differs").arg(v.name));
  EXPECT_EQ(differing, 0) << "first at (" << first.x() << ", " << first.y() << ")";
}

INSTANTIATE_TEST_SUITE_P(Views, ModelViewReference, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase> &info) {
                           return std::string(info.param.name);
                         });

// A drawing target that keeps every call made on it with the drawing state of the moment, so
// the same drawing can be replayed on another target.
class RecordingTarget : public ImageTarget {
public:
  using ImageTarget::ImageTarget;
  struct State {
    int32_t fore, fill, back;
    int fillStyle, drawWidth, drawStyle;
  };
  struct ClsCall {};
  struct BoxCall {
    int x1, y1, x2, y2;
    int32_t colour;
  };
  struct LineCall {
    double x1, y1, x2, y2;
  };
  struct PolygonCall {
    std::vector<QPoint> corners;
  };
  struct PrintCall {
    int x, y;
    QString text;
  };
  using Call = std::variant<ClsCall, BoxCall, LineCall, PolygonCall, PrintCall>;
  std::vector<std::pair<State, Call>> calls;

  void Cls() override { Keep(ClsCall{}), ImageTarget::Cls(); }
  void FilledBox(int x1, int y1, int x2, int y2, int32_t c) override {
    Keep(BoxCall{x1, y1, x2, y2, c});
    ImageTarget::FilledBox(x1, y1, x2, y2, c);
  }
  void Line(double x1, double y1, double x2, double y2) override {
    Keep(LineCall{x1, y1, x2, y2});
    ImageTarget::Line(x1, y1, x2, y2);
  }
  void Polygon(const QPoint *c, int n) override {
    Keep(PolygonCall{std::vector<QPoint>(c, c + std::max(n, 0))});
    ImageTarget::Polygon(c, n);
  }
  void Print(int x, int y, const QString &t) override {
    Keep(PrintCall{x, y, t});
    ImageTarget::Print(x, y, t);
  }

  // Plays the calls on `t` with the states they were made in.
  void Replay(DrawTarget &t) const {
    for (const auto &[s, call] : calls) {
      t.SetForeColor(s.fore);
      t.SetFillColor(s.fill);
      t.SetBackColor(s.back);
      t.SetFillStyle(s.fillStyle);
      t.SetDrawWidth(s.drawWidth);
      t.SetDrawStyle(s.drawStyle);
      std::visit(
          [&](const auto &c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, ClsCall>)
              t.Cls();
            else if constexpr (std::is_same_v<C, BoxCall>)
              t.FilledBox(c.x1, c.y1, c.x2, c.y2, c.colour);
            else if constexpr (std::is_same_v<C, LineCall>)
              t.Line(c.x1, c.y1, c.x2, c.y2);
            else if constexpr (std::is_same_v<C, PolygonCall>)
              t.Polygon(c.corners.data(), static_cast<int>(c.corners.size()));
            else
              t.Print(c.x, c.y, c.text);
          },
          call);
    }
    t.Refresh();
  }

private:
  void Keep(Call c) {
    calls.push_back(
        {State{ForeColor(), FillColor(), BackColor(), FillStyle(), DrawWidth(), DrawStyle()},
         std::move(c)});
  }
};

// Times of `runs` rounds of two pieces of work, taken in turn so that a load on the machine
// falls on both alike, and the page faults each piece caused (memory the process takes from the
// system anew shows there).
struct PairedTimes {
  std::vector<double> first, second;
  long firstFaults = 0, secondFaults = 0;
};
long PageFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}
template <typename A, typename B> PairedTimes TimeInTurn(A &&a, B &&b, int runs) {
  PairedTimes t;
  auto time = [](auto &work, std::vector<double> &times, long &faults) {
    const long before = PageFaults();
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(timer.nsecsElapsed() / 1e6);
    faults += PageFaults() - before;
  };
  for (int r = 0; r < runs; ++r) {
    time(a, t.first, t.firstFaults);
    time(b, t.second, t.secondFaults);
  }
  return t;
}
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double Best(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

// Build optimised and run on one core, in a process of its own (see docs/benchmarks.md):
//   --gtest_also_run_disabled_tests --gtest_filter='*ModelViewSpeed*'
// Each case draws the same view 300 times in turn with 300 replays of one drawing's calls; the
// medians are the figures that count, since a drawing's slow tail (memory handed back to the
// system and faulted in again, say) shows in them and not in the best of the runs.
TEST_F(ModelViewPixels, DISABLED_ModelViewSpeedAgainstQPainterReplay) {
  constexpr int kRuns = 300;
  struct Case {
    const char *name;
    void (*model)();
  } cases[] = {{"127 solids", viewtest::MakeFullModel},
               {"127 solids, every second joined to the one before",
                [] {
                  viewtest::MakeFullModel();
                  // Glued by the back cap (face 13 of a 12-sided prism) onto the front cap.
                  for (int i = 1; i < 127; i += 2) {
                    PartsTable(i, kPartParent) = static_cast<int16_t>(i);
                    PartsTable(i, kPartParentFace) = 0;
                    PartsTable(i, kPartOwnFace) = 13;
                  }
                }},
               {"1 solid", [] {
                  viewtest::MakeCube(1, 40);
                  viewtest::PlacePart(0, 1, 0, 0, 0, 20, 35);
                }}};
  for (const Case &c : cases) {
    ResetModelStore();
    ClearPartVertexTable();
    c.model();
    ShowHorizon = 1;
    ShowShadow = 1;
    FrameLinesOff = 0;
    ViewElevation = 340;
    ViewAzimuth = 30;
    // The calls one drawing makes, recorded on a picture of the same size; this first drawing
    // of the model is not timed.
    const int w = TheModel().View().ScaleWidth(), h = TheModel().View().ScaleHeight();
    RecordingTarget recorder(w, h);
    SetModelViewPicture(&recorder);
    DrawModelView();
    SetModelViewPicture(&TheModel().View());
    ASSERT_EQ(OutOfFrame, 0);
    ImageTarget replay(w, h);
    const PairedTimes t =
        TimeInTurn([] { DrawModelView(); }, [&] { recorder.Replay(replay); }, kRuns);
    const double drawMs = Median(t.first), replayMs = Median(t.second);
    std::printf("model view, %s, %dx%d pixels, %zu drawing calls, median of %d: drawing %.3f ms, "
                "QPainter replay %.3f ms, ratio %.2f (best: %.3f ms, %.3f ms, ratio %.2f; page "
                "faults a drawing %.1f, a replay %.1f)\n",
                c.name, w, h, recorder.calls.size(), kRuns, drawMs, replayMs, drawMs / replayMs,
                Best(t.first), Best(t.second), Best(t.first) / Best(t.second),
                double(t.firstFaults) / kRuns, double(t.secondFaults) / kRuns);
  }
}

} // namespace
