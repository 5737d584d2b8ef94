// Making and tearing down a host game, its files and its linked packs.
#include "shells/linux/host/host_game.h"

#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/pack_library.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/resources/pack_places.h"
#include "shells/linux/host/resources/resource_file.h"

namespace tavlo_host {
namespace {

// Hands a whole archive to the game; the number of files stored.
int addArchive(TVUGame* game, const std::string& prefix, std::span<const std::uint8_t> bytes) {
  // When CoreBytes::with yields no value the count becomes 0, so callers testing for <= 0 treat it
  // the same as an archive that stored nothing.
  return CoreBytes::with(bytes,
                         [&](const std::uint8_t* pointer, std::uint32_t count) {
                           return tvu_game_add_archive(game, prefix.c_str(), pointer, count);
                         })
      .value_or(0);
}

void observe(const char* step) {
  // The observer is empty by default, and calling an empty std::function throws, which inside the
  // destructor would end the process.
  if (HostGame::teardownObserver()) HostGame::teardownObserver()(step);
}

}  // namespace

// The reader is a static function over process-wide state, so it is registered with a null
// context.
HostGame::HostGame() : game_(tvu_game_create()) { tvu_game_set_resources(game_, &HostGame::readResource, nullptr); }

HostGame::~HostGame() {
  stopAudio();
  observe("sound stopped");
  tvu_game_destroy(game_);
  observe("game destroyed");
}

std::unique_ptr<HostGame> HostGame::fromProject(std::span<const std::uint8_t> archive) {
  std::unique_ptr<HostGame> made(new HostGame());
  // Returning here destroys `made`, and its destructor frees the core game.
  if (addArchive(made->game_, "", archive) <= 0) return nullptr;
  made->addPacks();
  return made;
}

std::unique_ptr<HostGame> HostGame::fromStarter(const std::string& name) {
  std::unique_ptr<HostGame> made(new HostGame());
  // A starter that is not found is no failure: the game simply goes on without the starter's
  // files.
  if (const auto path = HostResources::url(name)) made->add(*path, "");
  made->addPacks();
  return made;
}

std::uint32_t HostGame::add(const std::string& path, const std::string& prefix) {
  const auto bytes = readResourceFile(path);
  if (!bytes) return 0;
  const int stored = addArchive(game_, prefix, *bytes);
  // A negative result is turned into 0 before the cast, which would otherwise wrap it into a huge
  // count.
  return stored > 0 ? static_cast<std::uint32_t>(stored) : 0;
}

void HostGame::addPacks() {
  // Called for its side effect: the first call in the process fills the pack library, which has to
  // happen before syncGame draws on it.
  packsLoaded();
  packLibrary().syncGame(game_);
  std::string unpacked;
  while (tvu_game_missing_pack_count(game_) > 0) {
    // Index 0 is asked every turn because a pack that went in leaves the missing list and the next
    // one moves to the front.
    const char* id = tvu_game_missing_pack(game_, 0);
    // A pack still missing right after its files went in would be unpacked for ever.
    if (id == nullptr || id == unpacked) return;
    const char* alias = tvu_game_missing_pack_folder(game_, 0);
    // Files go under the folder the project links the pack by, or under the pack's id without one:
    // with the alias "art", an entry "a.png" is stored as "art/a.png".
    const std::string folder = alias != nullptr ? alias : id;
    const std::optional<std::string> path = packArchiveFile(id, HostPacks::folder());
    if (!path) return;
    const auto bytes = readResourceFile(*path);
    if (!bytes) return;
    unpacked = id;
    if (addArchive(game_, folder + "/", *bytes) <= 0) return;
  }
}

std::optional<std::vector<std::uint8_t>> HostGame::file(const std::string& name) const {
  std::uint32_t length = 0;
  const std::uint8_t* bytes = tvu_game_file(game_, name.c_str(), &length);
  if (bytes == nullptr) return std::nullopt;
  // The bytes are copied, so the result stays valid whatever later happens to the core's file.
  return std::vector<std::uint8_t>(bytes, bytes + length);
}

void HostGame::setFile(const std::string& name, std::string_view text) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // The lambda returns true only because CoreBytes::with passes a result back; nothing reads it
  // here.
  CoreBytes::with(bytes, [&](const std::uint8_t* pointer, std::uint32_t count) {
    tvu_game_set_file(game_, name.c_str(), pointer, count);
    return true;
  });
}

std::function<void(const char* step)>& HostGame::teardownObserver() {
  static std::function<void(const char*)> observer;
  return observer;
}

}  // namespace tavlo_host
