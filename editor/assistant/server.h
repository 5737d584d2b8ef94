// The assistant tool server of one open project: JSON-RPC 2.0 messages of the
// Model Context Protocol in, one reply line out, through `handle`. It knows no
// transport; the C interface hands it each message on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/app_version.h"
#include "editor/base/json_tree.h"
#include "editor/capi/tvu_game.h"
#include "editor/project/project_files.h"

namespace tvu::game {
class Session;
}

namespace tvu::mcp {

// The protocol versions the server speaks, the first the one it answers a
// client that asks for another or none.
inline constexpr std::string_view kProtocolVersions[] = {"2025-06-18", "2025-03-26", "2024-11-05"};
inline constexpr std::string_view kServerName = "tavlo";
inline constexpr std::string_view kServerVersion = kAppVersion;

// JSON-RPC error codes of messages the server cannot take.
inline constexpr int kParseError = -32700;
inline constexpr int kNoSuchMethod = -32601;
inline constexpr int kBadParams = -32602;

class Server {
 public:
  // True when the host wrote the project to disk; on false it may have put the
  // reason into the text.
  using SaveHook = std::function<bool(std::string* error)>;
  using ChangeHook = std::function<void()>;
  using TextureLookup = std::function<const TVUGameTexture*(uint32_t id)>;
  // Draws a recorded frame at the scale into a zeroed RGBA buffer of
  // (width x scale) x (height x scale) pixels; true when it did.
  using RendererHook = std::function<bool(const TVUGameFrame& frame, const TextureLookup& textures, int32_t scale,
                                          uint8_t* pixels)>;
  using ClockHook = std::function<double()>;

  // One entry of the change log: a stretch of the client's writes, or one take-back.
  struct Change {
    uint32_t number = 0;  // its position in `changes` plus 1
    std::string title;    // the files in the order first written, joined by ", "
    std::vector<FileOp> ops;  // as applied, ids filled in
    double last = 0;  // clock() at its latest write
    double at = 0;    // wall() at its latest write
    bool reverted = false;  // every file taken back
    std::vector<std::string> revertedFiles;  // in the order taken back
    uint32_t reverts = 0;  // the entry this one takes back; 0 for an ordinary one
    bool byPerson = false;  // the person took an entry back from the pane
  };

  // A file as the project had it when a proposal first touched it.
  struct Baseline {
    bool existed = false;
    std::vector<uint8_t> bytes;  // empty when it did not exist
  };

  // The client's writes of one stretch of work, waiting for the person.
  struct Proposal {
    uint32_t number = 0;  // its position in `proposals` plus 1
    std::string title;    // the files in the order first written, joined by ", "
    std::vector<FileOp> ops;  // as applied to the draft, ids filled in
    std::map<std::string, Baseline, std::less<>> baselines;  // each touched file before the first touch
    double at = 0;      // wall() at its latest recording
    uint8_t state = 0;  // kProposalWaiting, kProposalAccepted or kProposalRejected
    uint32_t change = 0;  // the entry accepting made, 0 otherwise
  };

  // One small example project for the docs tools, as the host hands it in.
  struct Snippet {
    std::string id;           // never empty
    std::string title;
    std::string category;     // shown to clients as "subject"
    std::string description;  // shown to clients as "line"
    std::map<std::string, std::vector<uint8_t>, std::less<>> files;  // the archive's entries by name
  };

  // One tool call as the Assistant pane lists it.
  struct Step {
    std::string tool;
    std::string title;  // localised when it was recorded
    double at = 0;
    bool refused = false;
    uint32_t change = 0;  // the entry the call wrote into, 0 for none
  };

  Server(game::Session* session, std::string title);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // One message in; the reply, or "" when none is due (a notification, or a
  // message without an id).
  std::string handle(std::string_view message);
  // The result JSON of a tool of the catalogue; `error` set when it refused.
  std::string dispatch(std::string_view name, const JsonValue* arguments, bool& error);

  // Applies the operations to the session and records them in the change log:
  // joined to the last entry while writes come under two minutes apart, a new
  // entry for a take-back (`revertOf`, the entry taken back) and after one.
  // False, with nothing applied, when they cannot all be applied.
  bool commit(game::Session* target, std::vector<FileOp> ops, uint32_t revertOf, bool byPerson);
  // Records one tool call for the pane, after the tool ran.
  void noteStep(std::string_view tool, const JsonValue* arguments, std::string_view resultText, bool refused);
  // Keeps a file version the client has read or written, the base of a later merge.
  void remember(std::string_view bytes);
  // Seconds: monotonic for durations, since 1970 for what the person sees;
  // `clockHook` replaces both.
  double clock() const;
  double wall() const;
  // The file names an entry touched, in order of first appearance.
  static std::vector<std::string> filesOf(const Change& entry);
  // "main.py +3 −1 · hero.png · Project Settings"; empty for an entry without operations.
  static std::string summary(const Change& entry);

  // Takes back the named files of entry `number` (every file not taken back
  // yet when `files` is null) as a new entry; on false `why` says why and `fix`
  // may give a hint. `taken` gets the names being taken back.
  bool revertFiles(uint32_t number, const std::vector<std::string>* files, bool byPerson,
                   std::vector<std::string>& taken, std::string& why, std::string& fix);
  // The person's Revert of a whole entry.
  bool revert(uint32_t number, std::string& why);
  // The last entry's number while the person can take it back as one Undo, else 0.
  uint32_t undoable();
  // Draws kept frame `frame` of a session through the host's renderer at the
  // scale (0: chosen here) into 0xRRGGBBAA words; on false `why` says why.
  bool picture(game::Session& from, uint32_t frame, int64_t scale, std::vector<uint32_t>& pixels, uint32_t& width,
               uint32_t& height, std::string& why);
  // Attaches the picture as a PNG to the tool result being built; its JSON
  // description, "image" counting the result's images from 1.
  std::string attach(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, uint32_t frame,
                     std::string_view source);
  // The headless run tool, copying the files of `from`.
  std::string run(game::Session& from, const JsonValue* arguments, bool& refused);
  // The seven time-travel tools over the person's game and the last two runs.
  std::string debugger(std::string_view tool, game::Session* person, const JsonValue* arguments, bool& error);

  // The five pack and credit tools on the work session.
  std::string packs(std::string_view tool, game::Session& work, const JsonValue* arguments, bool& refused);
  // The four docs tools over the help library and the snippets; any other name is snippet.
  std::string corpus(std::string_view tool, const JsonValue* arguments, bool& error);
  // Stores a snippet with its files read from a project archive in memory,
  // replacing one of the same id in place; false, adding nothing, when the
  // bytes are null or no archive.
  bool addSnippet(Snippet snippet, const uint8_t* bytes, size_t length);

  // Whether writes wait for the person's approval: `askFirst` on, or following
  // the preference while it is on.
  bool asksFirst() const;
  // The private copy of the project the client works on while writes wait,
  // made or brought in line with the project outside the waiting files.
  game::Session* draft();
  // The last proposal while it waits, else null.
  const Proposal* waiting() const;
  // The first file of the proposal (in name order) the person changed since
  // the proposal first touched it; empty when none.
  std::string stale(const Proposal& proposal) const;
  // The proposal seen as a change entry, for its summary and file list.
  static Change asChange(const Proposal& proposal);
  // Writes the waiting proposal's net difference into the project as one entry;
  // on false `why` says why and the proposal still waits.
  bool accept(uint32_t number, std::string& why);
  // Drops the waiting proposal and its draft.
  bool reject(uint32_t number);
  // The activity record: client, recent steps, changes, proposals, undoable.
  std::string activity();

  SaveHook saveHook;          // empty: the save tool does not exist
  ChangeHook changeHook;      // called after every recorded change
  RendererHook rendererHook;  // empty: no pictures
  ClockHook clockHook;        // empty: the host's clocks
  int32_t askFirst = 0;       // -1 follow the preference, 0 off, 1 on
  std::vector<std::string> images;  // PNGs attached to the current tool result
  std::unique_ptr<game::Session> lastRun;      // the client's last headless run, stopped
  std::unique_ptr<game::Session> previousRun;  // and the one before it
  std::map<std::string, uint32_t, std::less<>> lastRead;  // source name to the frame read last there
  std::vector<Snippet> snippets;    // in the order first added; each id once
  std::vector<Step> steps;          // oldest first, at most kMaxSteps
  bool changedThisCall = false;     // the current tool call recorded into the change log
  std::vector<Change> changes;      // oldest first; never removed
  std::map<std::string, std::string> versions;  // version text to the bytes the client saw
  std::unique_ptr<game::Session> draftSession;  // the client's copy while writes wait
  std::vector<Proposal> proposals;  // oldest first; only the last can be waiting
  bool proposedThisCall = false;    // the current tool call recorded into a proposal
  bool forceNewEntry = false;       // set while accept commits, so the accepted edits stand alone
  game::Session* session = nullptr;  // the person's game; not owned, may be null
  std::string title;
  std::string client;           // from the last initialize's clientInfo
  std::string protocolVersion;  // agreed at the last initialize

 private:
  // Adds the operations just applied to the draft to the waiting proposal (a
  // new one when none waits), with the captured states of newly touched files.
  void recordProposal(std::map<std::string, Baseline, std::less<>> captured, std::vector<FileOp> applied);
  std::string initialize(const JsonValue* params);
  std::string listTools() const;
  std::string callTool(std::string_view id, const JsonValue* params);

  // The project and file tools, on the work session.
  std::string readProject(game::Session& work);
  std::string readFile(game::Session& work, const JsonValue* arguments, bool& error);
  std::string writeFile(game::Session& work, const JsonValue* arguments, bool edit, bool& error);
  std::string check(game::Session& work, const JsonValue* arguments, bool& error);
  std::string moduleInterface(game::Session& work, const JsonValue* arguments, bool& error);
  std::string listChanges(const JsonValue* arguments);
  std::string revertChange(const JsonValue* arguments, bool& error);
  std::string readStorage(game::Session& work);
  // New files and project settings.
  std::string createFile(game::Session& work, const JsonValue* arguments, bool& error);
  std::string setProjectSetting(game::Session& work, const JsonValue* arguments, bool& error);
  // The mechanics tools.
  std::string listMechanics(game::Session& work, const JsonValue* arguments);
  std::string readMechanic(game::Session& work, const JsonValue* arguments, bool& error);
  std::string addMechanic(game::Session& work, const JsonValue* arguments, bool& error);
  std::string setMechanicSetting(game::Session& work, const JsonValue* arguments, bool& error);
  std::string save(bool& error);
};

// The step log keeps at most this many steps, dropping the oldest kStepTrim at once.
inline constexpr size_t kMaxSteps = 200;
inline constexpr size_t kStepTrim = 100;
// Remembered versions: at most this many, each at most this large.
inline constexpr size_t kMaxVersions = 64;
inline constexpr size_t kMaxVersionBytes = 4 * 1024 * 1024;
// A step's title is formatted into a buffer this large.
inline constexpr uint32_t kTitleBytes = 400;
// A picture holds at most this many pixels unless the game is larger at scale 1.
inline constexpr uint64_t kMaxPicturePixels = 2'000'000;
// Writes closer together than this join one change entry.
inline constexpr double kJoinSeconds = 120.0;

// A proposal's state.
inline constexpr uint8_t kProposalWaiting = 0;
inline constexpr uint8_t kProposalAccepted = 1;
inline constexpr uint8_t kProposalRejected = 2;

// "waiting", "accepted" or "rejected".
const char* proposalState(uint8_t state);
// Adds the file an operation wrote to an entry's or proposal's title, unless
// the title already holds it.
void extendTitle(std::string& title, const FileOp& op);
// Whether a file operation concerns the file name.
bool touches(const FileOp& op, std::string_view name);
// Whether every file the entry wrote, among `names`, is still as it left it;
// on false `name` gets the first that is not.
bool untouchedSince(game::Session& session, const Server::Change& entry, const std::vector<std::string>& names,
                    std::string& name);

// The instructions text of the initialize answer.
const char* instructions();

}  // namespace tvu::mcp
