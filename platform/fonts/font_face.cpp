// Face lookup through fontconfig and loading through FreeType and HarfBuzz.
#include "platform/fonts/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cstring>

namespace tavlo_fonts {
namespace {

// Whether any of the family names fontconfig gives the matched face is the one asked for.
bool familyMatches(FcPattern* pattern, const std::string& family) {
  // The string fontconfig hands back belongs to the pattern, so it is compared in place and not
  // freed.
  FcChar8* name = nullptr;
  // A face can list several family names, under indexes 0, 1 and so on; the first index past the
  // last one ends the loop. Case is ignored, so "inter" finds "Inter".
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  }
  return false;
}

}  // namespace

// The configuration can come back null; find reports that, and the destructor skips it.
FaceFinder::FaceFinder() : config_(FcInitLoadConfigAndFonts()) {}

FaceFinder::~FaceFinder() {
  if (config_ != nullptr) FcConfigDestroy(config_);
}

std::shared_ptr<Face> Face::find(const FaceRequest& request, std::string& error) {
  // The finder lives for this one call, so each call loads the configuration again. The face
  // outlives it because load opens the file for itself.
  return FaceFinder().find(request, error);
}

std::shared_ptr<Face> FaceFinder::find(const FaceRequest& request, std::string& error) {
  if (config_ == nullptr) {
    error = "fontconfig cannot start";
    return nullptr;
  }
  FcConfig* config = config_;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.weight);
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  // The configuration's rules and then the defaults have to fill the pattern before FcFontMatch
  // compares it with the fonts.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::shared_ptr<Face> face;
  // Set ahead of the checks, so every refusal below has its message; load replaces it with its
  // own. It stays set on success too, so the pointer is what tells the outcome.
  error = "no face " + request.family + " " + request.style;
  if (match != nullptr && familyMatches(match, request.family)) {
    FcChar8* file = nullptr;
    int index = 0;
    int weight = 0;
    int slant = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // A nearest weight or an upright stand-in is another face than the one asked for.
    const bool styleMatches = weight == request.weight && (slant != FC_SLANT_ROMAN) == request.italic;
    if (styleMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The file name belongs to the match, so the face is loaded before the match is destroyed.
      face = Face::load(reinterpret_cast<const char*>(file), index, error);
    }
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return face;
}

std::shared_ptr<Face> Face::load(const std::string& path, int index, std::string& error) {
  // Held by its owner from the start, so each early return lets ~Face release whatever was already
  // made.
  std::shared_ptr<Face> face(new Face());
  face->path_ = path;
  if (FT_Init_FreeType(&face->library_) != 0) {
    error = "FreeType cannot start";
    return nullptr;
  }
  // A face with no units per em is refused here because ascent and descent divide by that number.
  if (FT_New_Face(face->library_, path.c_str(), index, &face->ftFace_) != 0 || face->ftFace_->units_per_EM == 0) {
    error = "cannot read font file " + path;
    return nullptr;
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (blob == nullptr) {
    error = "cannot read font file " + path;
    return nullptr;
  }
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  // The HarfBuzz face keeps its own reference to the blob, and the font one to the face, so
  // releasing both here leaves hbFont_ as the owner.
  hb_blob_destroy(blob);
  face->hbFont_ = hb_font_create(hbFace);  // HarfBuzz's own OpenType font functions
  hb_face_destroy(hbFace);
  const char* name = FT_Get_Postscript_Name(face->ftFace_);
  face->postScriptName_ = name != nullptr ? name : path;
  return face;
}

Face::~Face() {
  if (hbFont_ != nullptr) hb_font_destroy(hbFont_);
  // The face goes before the library it was opened from.
  if (ftFace_ != nullptr) FT_Done_Face(ftFace_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool Face::hasCharacter(char32_t c) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(hbFont_, c, &glyph) != 0;
}

float Face::ascent(float size) const {
  return static_cast<float>(static_cast<double>(ftFace_->ascender) * size / ftFace_->units_per_EM);
}

float Face::descent(float size) const {
  // FreeType's descender is negative below the baseline, hence the sign: -500 of 2000 units at
  // size 10 gives 2.5.
  return static_cast<float>(-static_cast<double>(ftFace_->descender) * size / ftFace_->units_per_EM);
}

}  // namespace tavlo_fonts
