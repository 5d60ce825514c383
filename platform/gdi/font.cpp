// Fonts: logical fonts realized with FreeType, rendered in two colours
// (crisp, and exact under exclusive-or drawing).
//
// The faces of Windows 3.1 come from the raster fonts of Debian's fonts-wine
// package, which have its metrics: System from vgasys.fon, "Helv" and "MS
// Sans Serif" from sserife.fon (strikes of 8, 10 and 12 points on a 96-dpi
// screen), Courier and Terminal from coure.fon, Fixedsys from vgafix.fon and
// Small Fonts from smalle.fon. A strike is used at its own size, with the
// metrics of its font file; bold is made as the raster engine made it (each
// glyph drawn again one pixel to the right, its advance one pixel wider)
// and italic by shearing the rows. Other faces, sizes with no strike near
// them and a machine without the raster fonts get DejaVu Sans (found with
// fontconfig) at a pixel size. Glyph advances are whole pixels in both
// cases, so measuring a string gives exactly the width it is drawn in.
//
// A realized font keeps its FreeType size object (the hinting program of a
// size runs once, not before every glyph) and all its rendered glyphs for
// the life of the context: once realized, drawing and measuring make no
// FreeType call.
#include <windows.h>

#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_WINFONTS_H
#include <fontconfig/fontconfig.h>

#include "base/codepage.h"
#include "base/context.h"
#include "gdi_state.h"

namespace w16::gdi {

// One strike of a raster font file: a face of its own, at its one size,
// with the metrics its file gives.
struct Strike {
  FT_Face face = nullptr;
  int pixelHeight = 0;  // the cell
  int charHeight = 0;   // the cell without the internal leading
  TEXTMETRIC tm{};
};

struct FontInstance {
  FT_Face face = nullptr;
  FT_Size size = nullptr;  // this instance's scaling of the shared face
  int ppem = 0;
  bool synthBold = false, synthItalic = false;
  const Strike* strike = nullptr;  // a raster font's strike, else null
  TEXTMETRIC tm{};
  std::string faceName;
  GlyphInfo glyphs[256];
  bool loaded[256] = {};
  FontInstance() = default;
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;
  ~FontInstance() {
    if (size) FT_Done_Size(size);
  }
};

namespace {

// Where Debian's fonts-wine puts its fonts (fontconfig does not index it).
constexpr const char kRasterFontDir[] = "/usr/share/wine/fonts/";

// How far (in pixels) a raster strike may lie from the height asked for
// before the scalable face is used instead.
constexpr int kStrikeSlack = 2;

// A raster font file: found and opened on first use.
struct RasterFile {
  bool tried = false;
  std::vector<Strike> strikes;  // ascending height
};

// The scalable faces: index = mono * 4 + bold * 2 + italic.
struct FontState {
  FT_Library lib = nullptr;
  bool libTried = false;
  FT_Face faces[8] = {};
  bool faceTried[8] = {};
  bool faceSynthBold[8] = {}, faceSynthItalic[8] = {};
  bool rasterEnabled = true;
  std::map<std::string, RasterFile> raster;  // by file name
  std::map<std::string, std::unique_ptr<FontInstance>> instances;
  FcConfig* fc = nullptr;
  bool fcTried = false;
  ~FontState() {
    instances.clear();
    if (fc) FcConfigDestroy(fc);
    for (auto& file : raster)
      for (Strike& s : file.second.strikes) FT_Done_Face(s.face);
    for (FT_Face f : faces)
      if (f) FT_Done_Face(f);
    if (lib) FT_Done_FreeType(lib);
  }
};

bool InitLibrary(FontState& st) {
  if (!st.libTried) {
    st.libTried = true;
    if (FT_Init_FreeType(&st.lib)) st.lib = nullptr;
  }
  return st.lib != nullptr;
}

// A configuration of our own, freed with the context (the library's default
// one would live until the process ends).
FcConfig* Fontconfig(FontState& st) {
  if (!st.fcTried) {
    st.fcTried = true;
    st.fc = FcInitLoadConfigAndFonts();
  }
  return st.fc;
}

std::string FindFontFile(FontState& st, bool mono, bool bold, bool italic) {
  if (!Fontconfig(st)) return {};
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(mono ? "DejaVu Sans Mono" : "DejaVu Sans"));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(st.fc, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(st.fc, pat, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

// The path of raster font file `name` of `family`: where fontconfig knows
// it (a copy of the fonts installed elsewhere), else fonts-wine's folder;
// "" when neither has it.
std::string FindRasterFile(FontState& st, const char* family, const char* name) {
  if (Fontconfig(st)) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(st.fc, pat, os);
    std::string found;
    for (int i = 0; set && i < set->nfont && found.empty(); ++i) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch || !path) continue;
      std::string p = reinterpret_cast<const char*>(path);
      size_t slash = p.rfind('/');
      if (strcasecmp(p.c_str() + (slash == std::string::npos ? 0 : slash + 1), name) == 0) found = p;
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (!found.empty()) return found;
  }
  std::string path = std::string(kRasterFontDir) + name;
  return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

// The metrics of a strike, from its file's header.
bool ReadStrike(FT_Face face, Strike& s) {
  FT_WinFNT_HeaderRec h;
  if (FT_Get_WinFNT_Header(face, &h) || face->num_charmaps < 1 || face->num_fixed_sizes < 1) return false;
  if (FT_Set_Charmap(face, face->charmaps[0]) || FT_Select_Size(face, 0)) return false;
  s.face = face;
  s.pixelHeight = h.pixel_height;
  s.charHeight = h.pixel_height - h.internal_leading;
  TEXTMETRIC& tm = s.tm;
  tm.tmHeight = h.pixel_height;
  tm.tmAscent = h.ascent;
  tm.tmDescent = h.pixel_height - h.ascent;
  tm.tmInternalLeading = h.internal_leading;
  tm.tmExternalLeading = h.external_leading;
  tm.tmAveCharWidth = h.avg_width;
  tm.tmMaxCharWidth = h.max_width;
  tm.tmWeight = h.weight;
  tm.tmPitchAndFamily = h.pitch_and_family;
  tm.tmCharSet = h.charset;
  // The default and break characters are counted from the first.
  tm.tmFirstChar = h.first_char;
  tm.tmLastChar = h.last_char;
  tm.tmDefaultChar = BYTE(h.first_char + h.default_char);
  tm.tmBreakChar = BYTE(h.first_char + h.break_char);
  tm.tmDigitizedAspectX = h.horizontal_resolution;
  tm.tmDigitizedAspectY = h.vertical_resolution;
  return true;
}

RasterFile& OpenRasterFile(FontState& st, const char* family, const char* name) {
  RasterFile& file = st.raster[name];
  if (file.tried) return file;
  file.tried = true;
  if (!InitLibrary(st)) return file;
  std::string path = FindRasterFile(st, family, name);
  if (path.empty()) return file;
  long count = 1;
  for (long i = 0; i < count; ++i) {
    FT_Face face = nullptr;
    if (FT_New_Face(st.lib, path.c_str(), i, &face)) break;
    count = face->num_faces;
    Strike s;
    if (ReadStrike(face, s))
      file.strikes.push_back(s);
    else
      FT_Done_Face(face);
  }
  std::sort(file.strikes.begin(), file.strikes.end(),
            [](const Strike& a, const Strike& b) { return a.pixelHeight < b.pixelHeight; });
  return file;
}

bool FaceIs(const char* face, const char* name) { return strcasecmp(face, name) == 0; }

// The raster font file (and its family) that draws a logical font's face;
// false for faces that only the scalable fonts draw.
bool RasterFileFor(const LOGFONT& lf, int role, bool mono, const char*& family, const char*& file) {
  const char* face = lf.lfFaceName;
  if (role == 1 || FaceIs(face, "System")) {
    family = "System", file = "vgasys.fon";
  } else if (FaceIs(face, "Helv") || FaceIs(face, "MS Sans Serif") || (!*face && !mono)) {
    family = "MS Sans Serif", file = "sserife.fon";
  } else if (FaceIs(face, "Courier") || FaceIs(face, "Terminal") || (!*face && mono)) {
    family = "Courier", file = "coure.fon";
  } else if (FaceIs(face, "Fixedsys")) {
    family = "Fixedsys", file = "vgafix.fon";
  } else if (FaceIs(face, "Small Fonts")) {
    family = "Small Fonts", file = "smalle.fon";
  } else {
    return false;
  }
  return true;
}

// The strike for a device height: the tallest not taller than asked, else
// the shortest; null when it lies more than kStrikeSlack pixels away. A
// cell height is compared with the strike's cell, a character height
// (a negative lfHeight) with its cell less the internal leading.
const Strike* ChooseStrike(const RasterFile& file, int height, bool cell) {
  const Strike* best = nullptr;
  for (const Strike& s : file.strikes) {
    int h = cell ? s.pixelHeight : s.charHeight;
    if (h <= height || !best) best = &s;
  }
  if (!best) return nullptr;
  int h = cell ? best->pixelHeight : best->charHeight;
  return std::abs(h - height) <= kStrikeSlack ? best : nullptr;
}

// Loads a scalable face; when the styled file is missing the regular one
// is used with bold or slant synthesized.
FT_Face FaceFor(FontState& st, bool mono, bool bold, bool italic, bool& synthBold, bool& synthItalic) {
  int idx = (mono ? 4 : 0) + (bold ? 2 : 0) + (italic ? 1 : 0);
  synthBold = synthItalic = false;
  if (!InitLibrary(st)) return nullptr;
  if (!st.faceTried[idx]) {
    st.faceTried[idx] = true;
    std::string file = FindFontFile(st, mono, bold, italic);
    FT_Face f = nullptr;
    if (!file.empty() && FT_New_Face(st.lib, file.c_str(), 0, &f) == 0) {
      bool isBold = f->style_flags & FT_STYLE_FLAG_BOLD;
      bool isItalic = f->style_flags & FT_STYLE_FLAG_ITALIC;
      st.faceSynthBold[idx] = bold && !isBold;
      st.faceSynthItalic[idx] = italic && !isItalic;
      st.faces[idx] = f;
    }
  }
  synthBold = st.faceSynthBold[idx];
  synthItalic = st.faceSynthItalic[idx];
  return st.faces[idx];
}

// Ascent and descent of a scalable face at a pixel size.
void NaturalMetrics(FT_Face face, int ppem, int& ascent, int& descent) {
  // The design ascent and descent scaled and rounded, as Windows does for
  // outline fonts.
  if (face && face->units_per_EM) {
    long upem = face->units_per_EM;
    ascent = int((long(face->ascender) * ppem + upem / 2) / upem);
    descent = int((long(-face->descender) * ppem + upem / 2) / upem);
    return;
  }
  ascent = (ppem * 928 + 500) / 1000;
  descent = (ppem * 236 + 500) / 1000;
}

// The ink of a glyph as horizontal runs, the form drawing fills.
void MakeRuns(GlyphInfo& g) {
  for (int y = 0; y < g.rows; ++y) {
    const uint8_t* bits = g.bits.data() + size_t(y) * size_t(g.width);
    int x = 0;
    while (x < g.width) {
      while (x < g.width && !bits[x]) ++x;
      int x0 = x;
      while (x < g.width && bits[x]) ++x;
      if (x > x0) g.runs.push_back(GlyphRun{y, x0, x});
    }
  }
}

// The raster engine's bold: the glyph drawn again one pixel to the right.
void Overstrike(GlyphInfo& g) {
  int w = g.width + 1;
  std::vector<uint8_t> bits(size_t(w) * size_t(g.rows), 0);
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.bits[size_t(y) * size_t(g.width) + size_t(x)]) {
        bits[size_t(y) * size_t(w) + size_t(x)] = 1;
        bits[size_t(y) * size_t(w) + size_t(x) + 1] = 1;
      }
  g.bits = std::move(bits);
  g.width = w;
}

// How far a row `above` pixels over the baseline moves right in a sheared
// (italic) raster glyph; rows under the baseline move left.
int ShearOf(int above) { return above >= 0 ? above / 4 : -((-above + 3) / 4); }

// Italic for a raster glyph: each row moved right by its height over the
// baseline, a quarter pixel per row.
void Shear(GlyphInfo& g) {
  int lo = std::min(ShearOf(g.top - g.rows), ShearOf(g.top - 1));
  int hi = std::max(ShearOf(g.top - g.rows), ShearOf(g.top - 1));
  int w = g.width + hi - lo;
  std::vector<uint8_t> bits(size_t(w) * size_t(g.rows), 0);
  for (int y = 0; y < g.rows; ++y) {
    int dx = ShearOf(g.top - 1 - y) - lo;
    for (int x = 0; x < g.width; ++x)
      if (g.bits[size_t(y) * size_t(g.width) + size_t(x)]) bits[size_t(y) * size_t(w) + size_t(x + dx)] = 1;
  }
  g.bits = std::move(bits);
  g.width = w;
  g.left += lo;
}

void CopyBitmap(const FT_GlyphSlot slot, GlyphInfo& g) {
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int(bm.width);
  g.rows = int(bm.rows);
  g.bits.assign(size_t(g.width) * size_t(g.rows), 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = bm.buffer + y * bm.pitch;
    for (int x = 0; x < g.width; ++x)
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128)
        g.bits[size_t(y) * size_t(g.width) + size_t(x)] = 1;
  }
}

// A raster glyph: the file's own bitmap (its default character for a code
// it lacks), emboldened or sheared as asked.
bool LoadRasterGlyph(FontInstance& f, unsigned char c, GlyphInfo& g) {
  FT_Face face = f.face;
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (!index) index = FT_Get_Char_Index(face, f.tm.tmDefaultChar);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO))
    return false;
  CopyBitmap(face->glyph, g);
  g.advance = int(face->glyph->advance.x >> 6);
  if (f.synthBold) {
    Overstrike(g);
    g.advance += 1;
  }
  if (f.synthItalic) Shear(g);
  return true;
}

bool LoadScalableGlyph(FontInstance& f, unsigned char c, GlyphInfo& g) {
  // The face is shared by every instance of its style: select this
  // instance's size (set up once), or set the size when it has none.
  if (f.size)
    FT_Activate_Size(f.size);
  else
    FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(f.ppem));
  unsigned cp = AnsiToUnicode(c);
  if (cp == 0 && c != 0) cp = 0xFFFD;
  if (FT_Load_Char(f.face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)) return false;
  FT_GlyphSlot slot = f.face->glyph;
  if (f.synthBold) FT_GlyphSlot_Embolden(slot);
  if (f.synthItalic) FT_GlyphSlot_Oblique(slot);
  g.advance = int((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) CopyBitmap(slot, g);
  return true;
}

void LoadGlyph(FontInstance& f, unsigned char c) {
  GlyphInfo& g = f.glyphs[c];
  f.loaded[c] = true;
  // Control characters take no room and draw nothing (tabs are laid out
  // by the functions that expand them).
  if (c < 32) return;
  if (f.face && (f.strike ? LoadRasterGlyph(f, c, g) : LoadScalableGlyph(f, c, g))) {
    MakeRuns(g);
    return;
  }
  // No font file: blank glyphs of a plausible width, so layout still works.
  g.advance = std::max(1, f.ppem / 2);
}

// Letter frequencies of English text (per thousand, space included): the
// average character width of a scalable face is the width of typical text.
constexpr int kLetterWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                    56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

// The metrics of a raster instance: its strike's, with what bold and italic
// add (the raster engine widened every character by its overstrike).
void FillRasterMetrics(FontInstance& f, const LOGFONT& lf) {
  TEXTMETRIC& tm = f.tm;
  tm = f.strike->tm;
  int extra = f.synthBold ? 1 : 0;
  tm.tmAveCharWidth += extra;
  tm.tmMaxCharWidth += extra;
  tm.tmOverhang = extra;
  if (f.synthBold) tm.tmWeight = FW_BOLD;
  if (f.synthItalic) tm.tmOverhang += ShearOf(tm.tmAscent - 1) - ShearOf(-tm.tmDescent);
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
}

void FillScalableMetrics(FontInstance& f, const LOGFONT& lf, bool mono, int cellHeight) {
  int ascent, descent;
  NaturalMetrics(f.face, f.ppem, ascent, descent);
  if (cellHeight > ascent + descent) ascent += cellHeight - (ascent + descent);  // extra room on top
  TEXTMETRIC& tm = f.tm;
  tm.tmAscent = ascent;
  tm.tmDescent = descent;
  tm.tmHeight = ascent + descent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - f.ppem);
  tm.tmExternalLeading = 0;
  long sum = 0, weights = 0;
  for (int i = 0; i < 27; ++i) {
    unsigned char c = i < 26 ? (unsigned char)('a' + i) : (unsigned char)' ';
    sum += long(Glyph(&f, c).advance) * kLetterWeights[i];
    weights += kLetterWeights[i];
  }
  tm.tmAveCharWidth = int((sum + weights / 2) / weights);
  int maxw = 0;
  for (int c = 32; c < 256; ++c) maxw = std::max(maxw, Glyph(&f, (unsigned char)c).advance);
  tm.tmMaxCharWidth = maxw;
  tm.tmWeight = lf.lfWeight >= 600 ? FW_BOLD : (lf.lfWeight ? lf.lfWeight : FW_NORMAL);
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = 128;
  tm.tmBreakChar = 32;
  // In tmPitchAndFamily the low bit set means a variable pitch.
  tm.tmPitchAndFamily = BYTE(mono ? FF_MODERN : (FF_SWISS | 1));
  tm.tmCharSet = ANSI_CHARSET;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
}

// Sets up a scalable instance: its face and pixel size.
void RealizeScalable(FontState& st, FontInstance& f, const LOGFONT& lf, int role, bool mono, int height, bool cell) {
  bool bold = lf.lfWeight >= 600;
  f.face = FaceFor(st, mono, bold, lf.lfItalic != 0, f.synthBold, f.synthItalic);
  int cellHeight = 0;
  if (role == 1) {
    // The system font: 13-pixel characters in a 16-pixel cell, as on VGA.
    f.ppem = std::max(1, (height * 13 + 8) / 16);
    cellHeight = height;
  } else if (cell) {
    // The largest size whose cell fits the height asked for.
    int ppem = height;
    for (; ppem > 1; --ppem) {
      int a, d;
      NaturalMetrics(f.face, ppem, a, d);
      if (a + d <= height) break;
    }
    f.ppem = ppem;
    cellHeight = height;
  } else {
    f.ppem = height;
  }
  if (f.face && FT_New_Size(f.face, &f.size) == 0) {
    FT_Activate_Size(f.size);
    FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(f.ppem));
  } else {
    f.size = nullptr;
  }
  FillScalableMetrics(f, lf, mono, cellHeight);
}

}  // namespace

void UseRasterFonts(bool on) { State<FontState>().rasterEnabled = on; }

FontInstance* RealizeFont(DC& dc) {
  Object* o = FindObject(dc.a.font, Kind::Font);
  if (!o) o = FindObject(StockObject(SYSTEM_FONT), Kind::Font);
  const LOGFONT& lf = o->font;
  bool mono = o->fontRole == 2 || (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
  // A height of 0 asks for the default size: the system font's cell.
  int height = lf.lfHeight == 0 ? 16 : LenToDevY(dc, std::abs(lf.lfHeight));
  bool cell = lf.lfHeight >= 0;
  height = std::max(1, std::min(height, 2000));
  // The last instance realized for this font object, the common case of a
  // control painting over and over. (A font object's LOGFONT never changes;
  // only the device height can.)
  if (o->realized && o->realizedHeight == height) return o->realized;

  auto& st = State<FontState>();
  std::string key = std::to_string(mono) + (cell ? "c" : "e") + std::to_string(height) + (lf.lfItalic ? "i" : "") +
                    (lf.lfUnderline ? "u" : "") + (lf.lfStrikeOut ? "s" : "") + "/" + lf.lfFaceName + "/" +
                    std::to_string(lf.lfWeight) + "/" + std::to_string(o->fontRole) + (st.rasterEnabled ? "" : "/s");
  auto it = st.instances.find(key);
  if (it != st.instances.end()) {
    o->realized = it->second.get();
    o->realizedHeight = height;
    return o->realized;
  }

  auto f = std::make_unique<FontInstance>();
  const char *family, *file;
  if (st.rasterEnabled && RasterFileFor(lf, o->fontRole, mono, family, file))
    f->strike = ChooseStrike(OpenRasterFile(st, family, file), height, cell);
  if (f->strike) {
    f->face = f->strike->face;
    f->ppem = f->strike->charHeight;
    f->synthBold = lf.lfWeight >= 600 && f->strike->tm.tmWeight < 600;
    f->synthItalic = lf.lfItalic != 0;
    FillRasterMetrics(*f, lf);
  } else {
    RealizeScalable(st, *f, lf, o->fontRole, mono, height, cell);
  }
  f->faceName = lf.lfFaceName[0] ? lf.lfFaceName : (o->fontRole == 1 ? "System" : "Helv");
  FontInstance* raw = f.get();
  st.instances.emplace(key, std::move(f));
  o->realized = raw;
  o->realizedHeight = height;
  return raw;
}

bool IsRasterFont(FontInstance* f) { return f->strike != nullptr; }

const GlyphInfo& Glyph(FontInstance* f, unsigned char c) {
  if (!f->loaded[c]) LoadGlyph(*f, c);
  return f->glyphs[c];
}

void FontMetrics(FontInstance* f, TEXTMETRIC& tm) { tm = f->tm; }

std::string FontFaceName(FontInstance* f) { return f->faceName; }

int TextWidth(FontInstance* f, const char* s, int n, int charExtra) {
  int w = 0;
  for (int i = 0; i < n; ++i) w += Glyph(f, (unsigned char)s[i]).advance + charExtra;
  return w;
}

}  // namespace w16::gdi
