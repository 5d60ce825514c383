// Fonts: logical fonts realized with FreeType from DejaVu Sans (found with
// fontconfig) at a pixel size, rendered in two colours (crisp, and exact
// under exclusive-or drawing). Glyph advances are the hinted whole-pixel
// advances, so measuring a string gives exactly the width it is drawn in.
// A realized font keeps its FreeType size object (the hinting program of a
// size runs once, not before every glyph) and all its rendered glyphs for
// the life of the context: once realized, drawing and measuring make no
// FreeType call.
#include <windows.h>

#include <cstring>
#include <map>
#include <string>

#if W16_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#endif
#if W16_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "gdi/gdi_state.h"
#include "kernel/codepage.h"
#include "kernel/context.h"

namespace w16::gdi {

#if !W16_HAVE_FREETYPE
typedef void* FT_Face;
typedef void* FT_Size;
#endif

struct FontInstance {
  FT_Face face = nullptr;
  FT_Size size = nullptr;  // this instance's scaling of the shared face
  int ppem = 0;
  bool synthBold = false, synthItalic = false;
  TEXTMETRIC tm{};
  std::string faceName;
  GlyphInfo glyphs[256];
  bool loaded[256] = {};
  FontInstance() = default;
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;
  ~FontInstance() {
#if W16_HAVE_FREETYPE
    if (size) FT_Done_Size(size);
#endif
  }
};

namespace {

// The faces: index = mono * 4 + bold * 2 + italic.
struct FontState {
#if W16_HAVE_FREETYPE
  FT_Library lib = nullptr;
#endif
  bool libTried = false;
  FT_Face faces[8] = {};
  bool faceTried[8] = {};
  bool faceSynthBold[8] = {}, faceSynthItalic[8] = {};
  std::map<std::string, std::unique_ptr<FontInstance>> instances;
#if W16_HAVE_FONTCONFIG
  FcConfig* fc = nullptr;
#endif
  bool fcTried = false;
  ~FontState() {
    instances.clear();
#if W16_HAVE_FONTCONFIG
    if (fc) FcConfigDestroy(fc);
#endif
#if W16_HAVE_FREETYPE
    for (FT_Face f : faces)
      if (f) FT_Done_Face(f);
    if (lib) FT_Done_FreeType(lib);
#endif
  }
};

std::string FindFontFile(FontState& st, bool mono, bool bold, bool italic) {
#if W16_HAVE_FONTCONFIG
  // A configuration of our own, freed with the context (the library's
  // default one would live until the process ends).
  if (!st.fcTried) {
    st.fcTried = true;
    st.fc = FcInitLoadConfigAndFonts();
  }
  if (!st.fc) return {};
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
#else
  (void)st, (void)mono, (void)bold, (void)italic;
  return {};
#endif
}

// Loads a face; when the styled file is missing the regular one is used
// with bold or slant synthesized.
FT_Face FaceFor(FontState& st, bool mono, bool bold, bool italic, bool& synthBold, bool& synthItalic) {
  int idx = (mono ? 4 : 0) + (bold ? 2 : 0) + (italic ? 1 : 0);
  synthBold = synthItalic = false;
#if W16_HAVE_FREETYPE
  if (!st.libTried) {
    st.libTried = true;
    if (FT_Init_FreeType(&st.lib)) st.lib = nullptr;
  }
  if (!st.lib) return nullptr;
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
#else
  (void)st, (void)idx;
  return nullptr;
#endif
}

// Ascent and descent of a face at a pixel size.
void NaturalMetrics(FT_Face face, int ppem, int& ascent, int& descent) {
#if W16_HAVE_FREETYPE
  // The design ascent and descent scaled and rounded, as Windows does for
  // outline fonts.
  if (face && face->units_per_EM) {
    long upem = face->units_per_EM;
    ascent = int((long(face->ascender) * ppem + upem / 2) / upem);
    descent = int((long(-face->descender) * ppem + upem / 2) / upem);
    return;
  }
#else
  (void)face;
#endif
  ascent = (ppem * 928 + 500) / 1000;
  descent = (ppem * 236 + 500) / 1000;
}

void LoadGlyph(FontInstance& f, unsigned char c) {
  GlyphInfo& g = f.glyphs[c];
  f.loaded[c] = true;
  // Control characters take no room and draw nothing (tabs are laid out
  // by the functions that expand them).
  if (c < 32) return;
#if W16_HAVE_FREETYPE
  if (f.face) {
    // The face is shared by every instance of its style: select this
    // instance's size (set up once), or set the size when it has none.
    if (f.size)
      FT_Activate_Size(f.size);
    else
      FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(f.ppem));
    unsigned cp = AnsiToUnicode(c);
    if (cp == 0 && c != 0) cp = 0xFFFD;
    if (FT_Load_Char(f.face, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = f.face->glyph;
      if (f.synthBold) FT_GlyphSlot_Embolden(slot);
      if (f.synthItalic) FT_GlyphSlot_Oblique(slot);
      g.advance = int((slot->advance.x + 32) >> 6);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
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
        // The ink as horizontal runs, the form drawing fills.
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
      return;
    }
  }
#endif
  // No font file: blank glyphs of a plausible width, so layout still works.
  g.advance = std::max(1, f.ppem / 2);
}

// Letter frequencies of English text (per thousand, space included): the
// average character width is the width of typical text.
constexpr int kLetterWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                    56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};

void FillMetrics(FontInstance& f, const LOGFONT& lf, bool mono, int cellHeight) {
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

}  // namespace

FontInstance* RealizeFont(DC& dc) {
  Object* o = FindObject(dc.a.font, Kind::Font);
  if (!o) o = FindObject(StockObject(SYSTEM_FONT), Kind::Font);
  const LOGFONT& lf = o->font;
  bool mono = o->fontRole == 2 || (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
  bool bold = lf.lfWeight >= 600;
  bool italic = lf.lfItalic != 0;
  // A height of 0 asks for the default size: the system font's cell.
  int height = lf.lfHeight == 0 ? 16 : LenToDevY(dc, std::abs(lf.lfHeight));
  bool cell = lf.lfHeight >= 0;
  height = std::max(1, std::min(height, 2000));
  // The last instance realized for this font object, the common case of a
  // control painting over and over. (A font object's LOGFONT never changes;
  // only the device height can.)
  if (o->realized && o->realizedHeight == height) return o->realized;

  std::string key = std::to_string(mono * 4 + bold * 2 + italic) + (cell ? "c" : "e") + std::to_string(height) +
                    (lf.lfUnderline ? "u" : "") + (lf.lfStrikeOut ? "s" : "") + "/" + lf.lfFaceName +
                    "/" + std::to_string(lf.lfWeight) + "/" + std::to_string(o->fontRole);
  auto& st = State<FontState>();
  auto it = st.instances.find(key);
  if (it != st.instances.end()) {
    o->realized = it->second.get();
    o->realizedHeight = height;
    return o->realized;
  }

  auto f = std::make_unique<FontInstance>();
  f->face = FaceFor(st, mono, bold, italic, f->synthBold, f->synthItalic);
  int cellHeight = 0;
  if (o->fontRole == 1) {
    // The system font: 13-pixel characters in a 16-pixel cell, as on VGA.
    f->ppem = std::max(1, (height * 13 + 8) / 16);
    cellHeight = height;
  } else if (cell) {
    // The largest size whose cell fits the height asked for.
    int ppem = height;
    for (; ppem > 1; --ppem) {
      int a, d;
      NaturalMetrics(f->face, ppem, a, d);
      if (a + d <= height) break;
    }
    f->ppem = ppem;
    cellHeight = height;
  } else {
    f->ppem = height;
  }
#if W16_HAVE_FREETYPE
  if (f->face && FT_New_Size(f->face, &f->size) == 0) {
    FT_Activate_Size(f->size);
    FT_Set_Pixel_Sizes(f->face, 0, FT_UInt(f->ppem));
  } else {
    f->size = nullptr;
  }
#endif
  f->faceName = lf.lfFaceName[0] ? lf.lfFaceName : (o->fontRole == 1 ? "System" : "Helv");
  FillMetrics(*f, lf, mono, cellHeight);
  FontInstance* raw = f.get();
  st.instances.emplace(key, std::move(f));
  o->realized = raw;
  o->realizedHeight = height;
  return raw;
}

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
