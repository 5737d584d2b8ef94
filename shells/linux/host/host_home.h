// The home screen's catalogues and what the home flows need of a catalogue
// item or a project: the sample games, snippets and starters listed from the
// application's resources, the archive a new project is made from with its
// name and template origin, a fresh project identity, covers, a duplicate of
// a folder project and free names for new archives. Stateless; main thread
// only, the later snippet covers arriving through posted loop tasks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/capi/tvu_view.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_host {

class HostHome {
 public:
  using Entry = tvu::sound::Json;
  // The home pane's view handle now, or null once the home window is gone.
  using Alive = std::function<TVUViewHandle*()>;

  // Routes of a catalogue request.
  static constexpr std::uint32_t kStarterRoute = 0;
  static constexpr std::uint32_t kGameRoute = 1;
  static constexpr std::uint32_t kSnippetRoute = 2;
  // Snippet covers loaded per loop turn once the first of each category is shown.
  static constexpr std::size_t kCoversPerTurn = 4;

  struct NewProject {
    Bytes bytes;
    std::string id;
  };

  // Fills the games, snippets and starters lists and the application icon.
  // With `alive`, only the first snippet of each category gets its cover now;
  // the others follow on `loop`, a few per turn, while `alive` still answers `home`.
  static void fillCatalog(TVUViewHandle* home, MainLoop& loop, Alive alive);
  // The starters list as the new-project sheet reads it: each starter's
  // "guideSteps" are the step titles of the "guide.json" that `archiveOf`
  // gives for its id (the guide its project opens with), so the sheet never
  // lists other steps; a starter without one lists none. The text as given
  // when it is no JSON array.
  static std::string startersWithGuideSteps(const std::string& list,
                                            const std::function<std::optional<Bytes>(const std::string& id)>& archiveOf);
  static void add(TVUViewHandle* home, std::uint32_t section, const std::string& id, const std::string& title,
                  const std::string& caption, const std::string& group, std::uint32_t flags);
  // No bytes clears the item's cover.
  static void setCover(TVUViewHandle* home, std::uint32_t section, const std::string& id,
                       const std::optional<Bytes>& png);
  // The cover named by the entry's first "covers" object.
  static std::optional<Bytes> cover(const Entry& entry);
  // The ids "Games.json" lists, in order.
  static std::vector<std::string> games();

  // The ids of the starters "Starters.json" lists, in order.
  static std::vector<std::string> starterIds();
  // The art looks a starter's pictures can be drawn in, by key ("pixel" first).
  static std::vector<std::string> artLooks();
  // The request the New Project sheet sends for starter `id` with the look
  // `look` (a key of `artLooks`) and the project name `name`, every other choice
  // as the sheet opens; none for an unknown starter or look.
  static std::optional<std::string> starterRequest(const std::string& id, const std::string& look,
                                                   const std::string& name);

  static std::optional<Bytes> source(std::uint32_t route, const std::string& id);
  static std::optional<std::string> title(std::uint32_t route, const std::string& id);
  // The setup's non-empty "name", else "My Game" for a starter, else the title, else the id.
  static std::string name(std::uint32_t route, const std::string& id, const std::optional<std::string>& setup);
  // The template-origin record of the item; none for an unknown route.
  static std::optional<std::string> origin(std::uint32_t route, const std::string& id);
  // The archive made a new project with a new id and creation time; none when
  // the bytes are no project or the core refuses the setup or origin.
  static std::optional<NewProject> newProject(const Bytes& from, const std::optional<std::string>& setup,
                                              const std::optional<std::string>& origin);

  // "cover.png" of a project archive, or of a project at a path (folder or archive).
  static std::optional<Bytes> coverOfArchive(const Bytes& archive);
  static std::optional<Bytes> coverOf(const std::string& path);

  // A copy of the folder project at `to` with a new identity.
  static std::optional<HostProjectFolder::Failure> duplicateFolder(const std::string& source, const std::string& to);
  // folder/NAME.tavlo, else "NAME 2.tavlo", "NAME 3.tavlo"… while anything is at the path.
  static std::string freeURL(const std::string& folder, const std::string& name);
  static std::string fileName(const std::string& text);

  // The template-origin record of a manifest entry (shared by `origin` and tests).
  static std::optional<std::string> originRecord(const char* kind, const std::string& id, const Entry* entry);
  // The creation time text of a new project: UTC, whole seconds.
  static std::string creationTime(std::int64_t secondsSince1970);
};

}  // namespace tavlo_host
