// A font face from a file: found by fontconfig by family and style, loaded once for
// FreeType (bitmaps, metrics) and once for HarfBuzz (shaping with its own font
// functions). Faces have no size; callers pass a point size to every operation.
#pragma once

#include <memory>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;
typedef struct _FcConfig FcConfig;

namespace tavlo_fonts {

// What to ask fontconfig for. `style` names the face in messages.
struct FaceRequest {
  std::string family;
  std::string style;
  int weight = 80;  // fontconfig's scale: 80 regular, 100 medium, 180 semibold, 200 bold
  bool italic = false;
};

class Face;

// One load of fontconfig's configuration, for finding several faces in a row.
class FaceFinder {
 public:
  FaceFinder();
  ~FaceFinder();
  FaceFinder(const FaceFinder&) = delete;
  FaceFinder& operator=(const FaceFinder&) = delete;
  // As Face::find.
  std::shared_ptr<Face> find(const FaceRequest& request, std::string& error);

 private:
  FcConfig* config_;
};

class Face {
 public:
  // The face fontconfig matches to the request; null with `error` set when there is
  // none, or when fontconfig's best match is of another family.
  static std::shared_ptr<Face> find(const FaceRequest& request, std::string& error);
  // The face in a file (the first of a collection); null with `error` when it cannot be read.
  static std::shared_ptr<Face> load(const std::string& path, int index, std::string& error);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const std::string& postScriptName() const { return postScriptName_; }
  const std::string& path() const { return path_; }
  bool hasCharacter(char32_t c) const;
  // Typographic ascent and descent (descent below the baseline, positive) at a size.
  float ascent(float size) const;
  float descent(float size) const;

  FT_Face freetype() const { return ftFace_; }
  hb_font_t* harfbuzz() const { return hbFont_; }

 private:
  Face() = default;
  std::string path_;
  std::string postScriptName_;
  FT_Library library_ = nullptr;
  FT_Face ftFace_ = nullptr;
  hb_font_t* hbFont_ = nullptr;
};

}  // namespace tavlo_fonts
