// The CAD drawing of the elevation: blanked joints, layers by role, millimetres from the frame's
// corner; and the output file that only ever replaces its target with a complete file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "drawing/DxfSurface.h"
#include "drawing/RecordingSurface.h"
#include "report/Export.h"
#include "sheets/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// The blanking colour: a line drawn in it adds no entity and removes the parts of earlier lines it
// lies along. In the first test's "beside it" case the only entity left is the black line, so the
// white stroke itself is never kept.
constexpr Rgb kWhite{255, 255, 255};

// Draws on a DXF surface with the public calls a pass uses.
struct Drawing : DxfSurface {
  // Passes Given | Colour so that the colour argument is applied. Without Colour, a white stroke
  // would not be recognised as a blank.
  void line(double x1, double y1, double x2, double y2, Rgb colour = {}) {
    Line(Given | Colour, x1, y1, x2, y2, colour);
  }
};

// Reads the raw bytes in binary mode, so comparisons such as the trailing "EOF\n" see the line
// endings exactly as written.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The process id in the name keeps parallel test runs apart. remove_all first clears anything a
// previous run with the same id left behind, so directory listings start empty.
fs::path freshFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("vantora-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Export settings with '.' as the decimal separator, so numbers written by an export parse the
// same way on every machine.
ExportSettings settings() { return {VANTORA_DATA_DIR, NumberLocale{'.'}, "13/12/2026"}; }

}  // namespace

// Each case draws a line from (0,100) to (1000,100), then a white stroke; the surviving entities
// must be exactly the listed x ranges. For example, a stroke over 300–500 leaves [0,300] and
// [500,1000]. A parallel stroke 40 units away, a crossing stroke or one past the end cuts nothing.
TEST(Dxf, AWhiteStrokeBreaksTheLinesItLiesOnAndNothingElse) {
  struct Case {
    const char* what;
    double wx1, wy1, wx2, wy2;  // the white stroke over the line (0, 100) - (1000, 100)
    // Expected pieces are listed sorted by their left end, which matches the sort applied to the
    // actual pieces below.
    std::vector<std::pair<double, double>> kept;  // x ranges left of the line
  } cases[] = {
      {"middle", 300, 100, 500, 100, {{0, 300}, {500, 1000}}},
      {"middle, drawn backwards", 500, 100, 300, 100, {{0, 300}, {500, 1000}}},
      {"from an end", -50, 100, 200, 100, {{200, 1000}}},
      {"all of it", -10, 100, 1010, 100, {}},
      {"beside it", 300, 140, 500, 140, {{0, 1000}}},
      {"across it", 400, 0, 400, 200, {{0, 1000}}},
      {"beyond its end", 1100, 100, 1200, 100, {{0, 1000}}},
  };
  // A new Drawing for each case, so entities from earlier cases cannot be counted again.
  for (const Case& c : cases) {
    Drawing d;
    // The role must have a layer. The next test shows that a line drawn with no such role adds no
    // entity.
    d.role = "ouvrant";
    d.line(0, 100, 1000, 100);
    d.line(c.wx1, c.wy1, c.wx2, c.wy2, kWhite);
    std::vector<std::pair<double, double>> kept;
    for (const auto& e : d.entities()) {
      ASSERT_EQ(e.kind, DxfSurface::Entity::Line) << c.what;
      EXPECT_DOUBLE_EQ(e.a.y, 100) << c.what;
      EXPECT_DOUBLE_EQ(e.b.y, 100) << c.what;
      // Each piece is normalised to (left, right) because its endpoints may come out in either
      // order, as in the stroke drawn backwards.
      kept.emplace_back(std::min(e.a.x, e.b.x), std::max(e.a.x, e.b.x));
    }
    // The order in which pieces are emitted is not specified, so both lists are compared sorted.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), c.kept.size()) << c.what;
    for (size_t i = 0; i < kept.size(); ++i) {
      EXPECT_NEAR(kept[i].first, c.kept[i].first, 1e-9) << c.what;
      EXPECT_NEAR(kept[i].second, c.kept[i].second, 1e-9) << c.what;
    }
  }
}

// One line for each known role, then a line under "cartouche", a Box line, a line with no role and
// printed text. Because the count equals the number of layers, none of the extra calls may add an
// entity, and the i-th entity must carry the i-th layer name.
TEST(Dxf, EachRoleHasItsLayerAndThePageFrameStaysOff) {
  Drawing d;
  // layers() gives (role, layer name) pairs in a fixed order, and the entities are expected to
  // follow that order.
  for (const auto& [role, layer] : DxfSurface::layers()) {
    d.role = role;
    d.line(0, 0, 100, 0);
  }
  d.role = "cartouche";
  d.line(0, 50, 100, 50);
  // A page frame line (the Box flag) drawn while the role is set; it still must not reach the
  // drawing.
  d.Line(DrawingSurface::Given | DrawingSurface::Box, 0, 0, 10, 10);
  d.role.clear();
  d.line(0, 60, 100, 60);
  d.Print("CLIENT");
  ASSERT_EQ(d.entities().size(), DxfSurface::layers().size());
  for (size_t i = 0; i < d.entities().size(); ++i) EXPECT_EQ(d.entities()[i].layer, DxfSurface::layers()[i].second);
}

// The printed elevation's pass drawn as CAD: every entity on a layer, the extents the door's typed
// size in millimetres from the frame's corner, and no line left where the page blanks a joint.
TEST(Dxf, TheElevationIsTheDoorAtFullSizeWithItsJointsBlanked) {
  // Each width and height is the door's typed outer size in millimetres. The drawing's extents,
  // converted from twips, must equal it within 0.01 mm.
  struct Case {
    const char* sheet;
    double width, height;  // door, side part and transom
  } cases[] = {{"demo01.des", 980, 2250}, {"demo04.des", 1100, 2650}, {"demo11.des", 1000, 2500},
               {"demo12.des", 1370, 2250}};
  // Each sheet is exported twice: once into the DXF surface, which also fills ExportedDoor with
  // the scale and the frame corner, and once onto a recording page to find where it blanks.
  for (const Case& c : cases) {
    const std::string file = std::string(VANTORA_DATA_DIR) + "/" + c.sheet;
    DxfSurface drawing;
    ExportedDoor door;
    std::ostringstream err;
    // exportPage returns 0 on success and writes its error text into err, which is shown when it
    // fails.
    ASSERT_EQ(exportPage(file, settings(), drawing, err, ExportedPage::Elevation, &door), 0) << err.str();
    // The scale must be positive because every conversion to millimetres below divides by it.
    ASSERT_GT(door.twipsPerMm, 0);
    ASSERT_FALSE(drawing.entities().empty());

    // The extremes start far beyond any door, so the first point sets all four.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // Converts a twips point to millimetres from the frame's bottom-left corner, flipping y
    // because twips grow downward. For example, at 5.67 twips/mm, a point 567 twips right of the
    // corner lies at x = 100. The value r widens the box by a radius in twips.
    const auto extend = [&](PointTw p, double r) {
      const double x = (p.x - door.frameBottomLeft.x) / door.twipsPerMm;
      const double y = (door.frameBottomLeft.y - p.y) / door.twipsPerMm;
      const double rm = r / door.twipsPerMm;
      x0 = std::min(x0, x - rm), x1 = std::max(x1, x + rm), y0 = std::min(y0, y - rm), y1 = std::max(y1, y + rm);
    };
    for (const auto& e : drawing.entities()) {
      EXPECT_FALSE(e.layer.empty()) << c.sheet;
      if (e.kind == DxfSurface::Entity::Line) {
        extend(e.a, 0);
        extend(e.b, 0);
      } else if (e.kind == DxfSurface::Entity::Arc && e.a0 <= M_PI / 2 && e.a1 >= M_PI / 2) {
        extend({e.a.x, e.a.y - e.radius}, 0);  // the top of an arch
      }
    }
    // The lower-left extreme must be the frame's corner, which means the origin.
    EXPECT_NEAR(x0, 0, 0.01) << c.sheet;
    EXPECT_NEAR(y0, 0, 0.01) << c.sheet;
    EXPECT_NEAR(x1 - x0, c.width, 0.01) << c.sheet;
    EXPECT_NEAR(y1 - y0, c.height, 0.01) << c.sheet;

    // The same pass on a recording page: where it draws white, the drawing keeps no line, unless
    // the page draws one there again afterwards (a moulding laid over a blanked stile edge).
    RecordingSurface page(11906, 16838);
    // The same page, recorded as draw operations, to locate the white strokes it uses as blanks.
    ASSERT_EQ(exportPage(file, settings(), page, err), 0);
    int blanks = 0;
    for (size_t i = 0; i < page.ops.size(); ++i) {
      const DrawOp& op = page.ops[i];
      // Only white segments are blanks; every other operation is skipped here.
      if (op.kind != DrawOp::Segment || !(op.pen.colour == kWhite)) continue;
      const double length = std::hypot(op.b.x - op.a.x, op.b.y - op.a.y);
      // Strokes shorter than 2 twips are too short to give a usable direction.
      if (length < 2) continue;
      // Unit vector along the blank, used by the projections below.
      const double ux = (op.b.x - op.a.x) / length, uy = (op.b.y - op.a.y) / length;
      // off is the perpendicular distance of a point from the blank's line (a cross product with
      // the unit vector); along is its distance along the blank, measured from op.a.
      const auto off = [&](PointTw p) { return std::fabs((p.x - op.a.x) * uy - (p.y - op.a.y) * ux); };
      const auto along = [&](PointTw p) { return (p.x - op.a.x) * ux + (p.y - op.a.y) * uy; };
      // A segment passes through the blank when both ends lie within 0.5 twip of its line and the
      // segment overlaps the blank's interior by more than 1 twip. For a blank 100 long, a segment
      // spanning along-values 99 to 150 gives t0 = 99, which is not below 99, so a touch at the
      // very end does not count.
      const auto through = [&](PointTw a, PointTw b) {
        if (off(a) > 0.5 || off(b) > 0.5) return false;
        const double t0 = std::min(along(a), along(b)), t1 = std::max(along(a), along(b));
        return t1 > 1 && t0 < length - 1;
      };
      // A later non-white segment over the same stretch means the page drew a line there again, so
      // no gap is required at that blank.
      const bool redrawn = std::any_of(page.ops.begin() + i + 1, page.ops.end(), [&](const DrawOp& later) {
        return later.kind == DrawOp::Segment && !(later.pen.colour == kWhite) && through(later.a, later.b);
      });
      if (redrawn) continue;
      // Only the blanks checked are counted. The final check that there is at least one keeps the
      // test from passing when no blank is ever found.
      ++blanks;
      // Entities stay in the page's twips coordinates (extend converts them only for the extents),
      // so the page's blank geometry can be applied to them directly.
      for (const auto& e : drawing.entities())
        EXPECT_FALSE(e.kind == DxfSurface::Entity::Line && through(e.a, e.b))
            << c.sheet << ": a line runs through the blank at " << op.a.x << ", " << op.a.y;
    }
    EXPECT_GT(blanks, 0) << c.sheet;
  }
}

TEST(Dxf, TheFileIsInMillimetresAndCompleteOrRefused) {
  fs::path dir = freshFolder("dxf");
  Drawing d;
  d.role = "dormant";
  d.line(1000, 2000, 1000 + 567, 2000);
  ASSERT_TRUE(d.write((dir / "a.dxf").string(), {1000, 2000}, 5.67));
  const std::string text = read(dir / "a.dxf");
  // In the DXF header, $INSUNITS with group 70 set to 4 declares millimetres.
  EXPECT_NE(text.find("$INSUNITS\n 70\n4\n"), std::string::npos);
  // The layer of the role "dormant" is written in capitals.
  EXPECT_NE(text.find("DORMANT"), std::string::npos);
  // Group 11 is a LINE's end x. (1567 − 1000) / 5.67 = 100.0.
  EXPECT_NE(text.find("\n 11\n100.0"), std::string::npos) << "the line ends 100 mm from the origin";
  // The closing EOF marker shows the file was written to its end.
  EXPECT_EQ(text.substr(text.size() - 4), "EOF\n");
  // write returns false when the target folder does not exist.
  EXPECT_FALSE(d.write((dir / "absent" / "a.dxf").string(), {0, 0}, 1));
  fs::remove_all(dir);
}

// The target starts with known content and mode 0640, so the test can see that failures leave both
// alone and that a commit keeps the mode.
TEST(OutputFile, OnlyACompleteFileReplacesTheTargetWhichKeepsItsMode) {
  fs::path dir = freshFolder("output");
  const std::string target = (dir / "porte.svg").string();
  std::ofstream(target) << "ancien";
  chmod(target.c_str(), 0640);
  // Checks that the folder holds the target and nothing else, so no temporary file may survive any
  // of the outcomes.
  const auto only = [&](const std::string& what) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"porte.svg"}) << what;
  };

  {  // given up: never committed
    // An OutputFile destroyed without commit discards its temporary and leaves the target
    // untouched.
    OutputFile out(target);
    ASSERT_TRUE(out.ok()) << out.error();
    // The temporary sits in the target's folder with the target's extension, so the final rename
    // onto the target stays within that folder.
    EXPECT_EQ(fs::path(out.temporary()).parent_path(), dir);
    EXPECT_EQ(fs::path(out.temporary()).extension(), ".svg");
    std::ofstream(out.temporary()) << "moitié";
  }
  EXPECT_EQ(read(target), "ancien");
  only("abandoned");

  {  // the writer reported a failure, or left nothing
    OutputFile failed(target);
    std::ofstream(failed.temporary()) << "moitié";
    // commit(false) reports that the writer failed. Even with content in the temporary, the target
    // is not replaced, and the error names the target.
    EXPECT_FALSE(failed.commit(false));
    EXPECT_NE(failed.error().find(target), std::string::npos);
    // Nothing was written to this temporary, so commit refuses, and the message says the file is
    // empty ("vide").
    OutputFile empty(target);
    EXPECT_FALSE(empty.commit());
    EXPECT_NE(empty.error().find("vide"), std::string::npos);
  }
  EXPECT_EQ(read(target), "ancien");
  only("failed");

  {
    // A temporary with content, committed with success, replaces the target.
    OutputFile out(target);
    std::ofstream(out.temporary()) << "nouveau";
    ASSERT_TRUE(out.commit()) << out.error();
  }
  EXPECT_EQ(read(target), "nouveau");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // The replaced file keeps the target's mode 0640 rather than whatever mode the temporary was
  // created with.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  only("committed");

  // A target in a folder that does not exist is refused at construction, with the exact message
  // checked below.
  OutputFile nowhere((dir / "absent" / "porte.svg").string());
  EXPECT_FALSE(nowhere.ok());
  EXPECT_EQ(nowhere.error(), "Impossible d'écrire le fichier « " + (dir / "absent" / "porte.svg").string() +
                                 " » : dossier introuvable.");
  // A path that names a folder is refused as a target.
  OutputFile folder(dir.string());
  EXPECT_FALSE(folder.ok());
  fs::remove_all(dir);
}
